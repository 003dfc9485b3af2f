# The two commands a new user needs: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build bench fuzz clean

run: build
	./$(BUILD_DIR)/app/mivorel $(ARGS)

test: build
	scripts/run-tests $(BUILD_DIR)

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

bench: build
	scripts/run-benchmarks $(BUILD_DIR)

# The SGF reader's libFuzzer target needs clang; it is built in a folder of its own.
# Run it as: ASAN_OPTIONS=detect_leaks=0 build-fuzz/tests/fuzz/fuzz_sgf_reader tests/fuzz/corpus/sgf
fuzz:
	scripts/install-deps clang
	CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DMIVOREL_BENCH=OFF
	cmake --build build-fuzz --target fuzz_sgf_reader -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
