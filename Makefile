# The two entry points: `make run` and `make test`. Each does its own set-up first.
JOBS ?= $(shell nproc)
# The client plays the main road and exits; a bound on wall-clock seconds.
RUN_TIMEOUT ?= 120

.PHONY: run test test-tsan deps build-test build-release build-bench-tools bench fuzz clean

deps:
	@scripts/install-deps

# The build output goes to build/<preset>.log (VERBOSE=1 shows it); a failure prints its errors.
build-test: deps
	@scripts/quiet-build test $(JOBS)

# After the tests, every source of the test build compiled syntax-only by clang, without the
# precompiled headers: code only GCC or the precompiled header accepts fails.
test: build-test
	@ctest --preset test -j $(JOBS)
	@scripts/clang-syntax build/test $(JOBS)

# The tests that touch threads (posts from other threads, HTTP, the devserver) under
# ThreadSanitizer. Not part of `make test`: a second full build does not fit its time budget.
TSAN_ENGINE_TESTS ?= MainLoopTest.*:TaskTest.*:AsyncEventTest.*:HttpClientTest.*:PlatformTest.*
TSAN_GAME_TESTS ?= DevServerTest.*:MergeTest.*:ServiceCallTest.*
test-tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target kavro_engine_tests kavro_api_tests kavro-devserver
	@cd build/tsan && KAVRO_SOURCE_DIR=$(CURDIR) KAVRO_BINARY_DIR=$(CURDIR)/build/tsan TSAN_OPTIONS=halt_on_error=1 \
	  engine/kavro_engine_tests --gtest_filter='$(TSAN_ENGINE_TESTS)'
	@cd build/tsan && KAVRO_SOURCE_DIR=$(CURDIR) KAVRO_BINARY_DIR=$(CURDIR)/build/tsan TSAN_OPTIONS=halt_on_error=1 \
	  ./kavro_api_tests --gtest_filter='$(TSAN_GAME_TESTS)'

build-release: deps
	@scripts/quiet-build release $(JOBS)

# The run needs the client and the devserver it talks to, not the benchmarks.
run: deps
	@scripts/quiet-build release $(JOBS) kavro-client kavro-devserver
	@scripts/run-client --road --timeout $(RUN_TIMEOUT)

# The benchmarks of the debug tools, which the release build leaves out: a release-type build
# with the tools, of those programs only.
build-bench-tools: deps
	@scripts/quiet-build bench-tools $(JOBS)

bench: build-release build-bench-tools
	@scripts/run-benches

fuzz: deps
	@scripts/run-fuzz

clean:
	rm -rf build
