# The message catalogues: msgfmt compiles each po/<language>.po into
# <build>/locale/<language>.mo, which Translations reads at run time; --check makes a
# malformed .po fail the build.
find_program(HOYO_MSGFMT msgfmt REQUIRED)
file(GLOB HOYO_PO_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
set(HOYO_LOCALE_DIR ${PROJECT_BINARY_DIR}/locale)
set(_hoyo_mo_files)
foreach(po ${HOYO_PO_FILES})
  get_filename_component(language ${po} NAME_WE)
  set(mo ${HOYO_LOCALE_DIR}/${language}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOYO_LOCALE_DIR}
    COMMAND ${HOYO_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${language} message catalogue"
    VERBATIM)
  list(APPEND _hoyo_mo_files ${mo})
endforeach()
add_custom_target(hoyo_catalogues ALL DEPENDS ${_hoyo_mo_files})
