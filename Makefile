# Varnelle — top-level entry points.
#   make        build everything (Release) into build/
#   make run    build, then start the program in this terminal
#   make test   build with AddressSanitizer + UndefinedBehaviorSanitizer and run every test

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev tmux

.PHONY: all run test bench deps clean

all: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: all
	./build/varnelle

test: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNELLE_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: all
	cmake --build build --target varnelle_bench
	./build/varnelle_bench

deps:
	@./tools/ensure-packages.sh $(PACKAGES)

clean:
	rm -rf build build-test
