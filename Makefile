# The two entry points: `make run` and `make test`. Each does its own set-up first.
JOBS ?= $(shell nproc)
FRAMES ?= 300

.PHONY: run test deps build-test build-release bench fuzz clean

deps:
	@scripts/install-deps

# The build output goes to build/<preset>.log (VERBOSE=1 shows it); a failure prints its errors.
build-test: deps
	@scripts/quiet-build test $(JOBS)

test: build-test
	@ctest --preset test -j $(JOBS)

build-release: deps
	@scripts/quiet-build release $(JOBS)

run: build-release
	@scripts/run-client --frames $(FRAMES)

bench: build-release
	@scripts/run-benches

fuzz: deps
	@scripts/run-fuzz

clean:
	rm -rf build
