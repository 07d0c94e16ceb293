# The two commands a person needs: `make run` plays the game, `make test` runs the tests.
# Both install what they need through scripts/bootstrap first.
.PHONY: run test build bench test-asan bootstrap clean

JOBS ?= $(shell nproc)

bootstrap:
	@scripts/bootstrap

build/build.ninja: | bootstrap
	cmake --preset default

build: bootstrap build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	@scripts/run-local $(ARGS)

test: build
	ctest --preset default -j $(JOBS)

bench: build
	cmake --build build --target benches -j $(JOBS)
	@scripts/run-benches build

build-asan/build.ninja: | bootstrap
	cmake --preset asan

test-asan: bootstrap build-asan/build.ninja
	cmake --build build-asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

clean:
	rm -rf build build-asan
