# The two entry points: `make run` and `make test`. Each does its own set-up first.
JOBS ?= $(shell nproc)
FRAMES ?= 300

.PHONY: run test deps build-test build-release bench fuzz clean

deps:
	@scripts/install-deps

build-test: deps
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)

test: build-test
	@ctest --preset test -j $(JOBS)

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build-release
	@scripts/run-client --frames $(FRAMES)

bench: build-release
	@scripts/run-benches

fuzz: deps
	@scripts/run-fuzz

clean:
	rm -rf build
