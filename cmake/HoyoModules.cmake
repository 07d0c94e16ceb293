# One static library per source folder; sources are globbed so that adding a file needs
# no edit here. hoyo_module(<name> <folder> [DEPS targets...])
function(hoyo_module name folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    # An empty module is a folder the build would describe but nothing builds.
    message(FATAL_ERROR "hoyo_module(${name}): ${folder} holds no .cpp file")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# One test executable per test folder, each test case registered with CTest.
# WINDOWED folders open real windows: the system's GL and X libraries leak at start-up and
# unload themselves before the report, so leak checks are off there (the rest of the
# sanitizers stay on).
function(hoyo_test_folder name folder)
  cmake_parse_arguments(T "WINDOWED" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    HOYO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" HOYO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_WINDOWED)
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
