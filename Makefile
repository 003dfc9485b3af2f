# The two commands a new user needs: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build bench fuzz sanitize tsan clean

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

# The fuzz targets (the SGF reader, the settings file's text form, the XML and TMX reader, the
# life-and-death solver) need clang; they are built in a folder of their own. Run one as, for
# example:
#   ASAN_OPTIONS=detect_leaks=0 build-fuzz/tests/fuzz/fuzz_sgf_reader tests/fuzz/corpus/sgf
# (fuzz_settings_format with corpus/settings, fuzz_xml_reader with corpus/xml,
# fuzz_life_solver with corpus/solver and -entropic=0).
fuzz:
	scripts/install-deps clang
	CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DMIVOREL_BENCH=OFF
	cmake --build build-fuzz --target fuzz_sgf_reader fuzz_settings_format fuzz_xml_reader fuzz_life_solver -j $(JOBS)

# The whole suite under AddressSanitizer (with leak checking) and UndefinedBehaviorSanitizer,
# in a build folder of its own. Test programs release the modules' process-wide storage at
# exit, as the program does; the only leaks set aside are those of the system's GUI libraries
# (tests/sanitizer/leaks.supp).
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/leaks.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DMIVOREL_BENCH=OFF -DMIVOREL_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	$(SANITIZE_ENV) scripts/run-tests build-sanitize

# The worker-thread tests (workers, players, the game being played, the engine board's task
# list, a search's drawing handed to the board view's thread, the server connection's io thread
# and its close, the modem link's read thread) under ThreadSanitizer, in a build folder of its
# own: only the test programs of the game-record layer, of the tactics, of the players, of the
# display and of the connections are built.
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DMIVOREL_BENCH=OFF -DMIVOREL_THREAD_SANITIZE=ON
	cmake --build build-tsan --target test_records test_engine_tactics test_engine_players test_display test_net -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	scripts/run-tests build-tsan -R '^(WorkerTest|GameContestTest|TaskListTest|TacticsManagerTest|SearchViewHandOverTest|MivorelPlayerThreads|BoardSynchronizerTest|IGSConnectionTest|NngsConnectionTest|ModemLinkTest)\.'

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-tsan
