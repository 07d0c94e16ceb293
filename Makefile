# The two commands a person needs: `make run` plays the game, `make test` runs the tests.
# Both install what they need through scripts/bootstrap first.
.PHONY: run test build bench test-asan fuzz bootstrap clean prove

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

# Reruns the bot on every course and rewrites the proofs that are stale, failing or longer.
prove: build
	scripts/prove -j $(JOBS) --build build

build-asan/build.ninja: | bootstrap
	cmake --preset asan

# The sanitizer run also gives every fuzz harness a short go; `make fuzz` gives a long one.
FUZZ_SECONDS ?= 300
test-asan: bootstrap build-asan/build.ninja
	cmake --build build-asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	scripts/fuzz 30

fuzz: bootstrap
	scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-fuzz
