# Varnelle — top-level entry points.
#   make        build the program, its screen library and the tools (Release) into build/
#   make run    build, then start the program in this terminal, in build/demo/ (the demo catalogue)
#   make test   build with AddressSanitizer + UndefinedBehaviorSanitizer and run every test
#   make bench  build the benchmarks (Release) into build-bench/ and run them
#   make coverage  run every test on a build with coverage counters and report the
#               line and branch coverage of each folder of src/ (gcovr)
#   make fuzz   build the fuzz targets (clang, libFuzzer) into build-fuzz/ and run each
#               for FUZZ_SECONDS seconds, side by side
#   make package  build the Debian package build/varnelle_VERSION_ARCH.deb
# Each installs, as root, the Debian packages it needs and no others.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_PACKAGES := cmake ninja-build g++ libncurses-dev nlohmann-json3-dev
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libgmock-dev tmux
BENCH_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libbenchmark-dev sqlite3 python3
COVERAGE_PACKAGES := $(TEST_PACKAGES) gcovr
FUZZ_PACKAGES := $(BUILD_PACKAGES) clang-14 libclang-rt-14-dev
FUZZ_SECONDS ?= 300

.PHONY: all run test bench coverage fuzz package clean

all:
	@./tools/ensure-packages.sh $(BUILD_PACKAGES)
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNELLE_TESTS=OFF -DVARNELLE_BENCH=OFF
	cmake --build build -j $(JOBS)

run: all
	cd build/demo && ../varnelle

test:
	@./tools/ensure-packages.sh $(TEST_PACKAGES)
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNELLE_SANITIZE=ON -DVARNELLE_TESTS=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench:
	@./tools/ensure-packages.sh $(BENCH_PACKAGES)
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNELLE_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target varnelle_bench
	./build-bench/varnelle_bench --benchmark_out=build-bench/results.json --benchmark_out_format=json
	./bench/write_results.py build-bench/results.json bench/RESULTS.md

coverage:
	@./tools/ensure-packages.sh $(COVERAGE_PACKAGES)
	cmake -S . -B build-coverage -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNELLE_COVERAGE=ON -DVARNELLE_TESTS=ON
	cmake --build build-coverage -j $(JOBS)
	find build-coverage -name '*.gcda' -delete
	cd build-coverage && ctest -j $(JOBS) --output-on-failure
	./tools/coverage-summary.sh build-coverage

fuzz:
	@./tools/ensure-packages.sh $(FUZZ_PACKAGES)
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DVARNELLE_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	./fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

package: all
	cd build && cpack -G DEB

clean:
	rm -rf build build-test build-bench build-fuzz build-coverage
