# Entry points for building, running and testing the engine.
# Every target first installs the Debian packages it needs (scripts/install-deps.sh).

JOBS ?= $(shell nproc)
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
BENCH_DIR ?= build-bench
FUZZ_SECONDS ?= 20
NO_DISPLAY = env -u DISPLAY -u WAYLAND_DISPLAY

# Let ccache share results between checkouts in different folders (CI clones).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all deps build run test test-sanitize fuzz-smoke bench clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Runs the bundled demo headless. Until the main loop lands, the demo run
# ends after start-up, so the version and the command-line help are shown too.
run: build
	$(NO_DISPLAY) $(BUILD_DIR)/bin/ormel --headless --path demos/hello
	$(NO_DISPLAY) $(BUILD_DIR)/bin/ormel --version
	$(NO_DISPLAY) $(BUILD_DIR)/bin/ormel --help

test: build
	cd $(BUILD_DIR) && $(NO_DISPLAY) ctest -j $(JOBS) --output-on-failure

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMEL_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(NO_DISPLAY) ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest -L unit -j $(JOBS) --output-on-failure

fuzz-smoke: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMEL_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	./scripts/fuzz-smoke.sh $(FUZZ_DIR)/bin $(FUZZ_SECONDS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORMEL_BENCH=ON -DORMEL_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bin/ormel_bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(BENCH_DIR)
