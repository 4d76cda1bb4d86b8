# Kavelin: `make run` plays, `make test` proves. Both install what is missing.

BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_ARGS ?=

# The sanitizer build's tests fail on any report, a leak included.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps build run test bench fuzz package screenshot format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/app/kavelin

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DKAVELIN_SANITIZE=address,undefined -DKAVELIN_BENCH=OFF

$(FUZZ_BUILD)/build.ninja: | deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKAVELIN_FUZZ=ON

# Every test, then every test again built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build $(ASAN_BUILD)/build.ninja
	ctest --test-dir $(BUILD) --output-on-failure
	cmake --build $(ASAN_BUILD)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure

# The event fuzzer, for FUZZ_SECONDS (60 unless set).
fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD)
	scripts/fuzz $(FUZZ_BUILD)/tests/fuzz/kavelin_fuzz_events $(FUZZ_SECONDS)

# The computer's moves and whole games; the whole solve of the game; then, on
# a display of their own, start-up beside the floor program and a peer game,
# and the click-to-frame response.
XVFB := xvfb-run -a -s '-screen 0 1280x1024x24'
PEER := /usr/games/explosive-c4
bench: build
	$(BUILD)/bench/kavelin_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	bench/solve/solve_bench.sh $(BUILD)/tools/kavelin-solve
	$(XVFB) $(BUILD)/bench/startup/kavelin_startup_bench --game $(BUILD)/app/kavelin \
	  --floor $(BUILD)/bench/floor/kavelin_floor --peer $(PEER) --runs 15 --idle 10
	$(XVFB) $(BUILD)/bench/response/kavelin_click_bench --clicks 1000

# A Debian package in build/package/.
package: build
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

# The window in every state, on a display of its own, into build/screenshots/.
screenshot: build
	mkdir -p $(BUILD)/screenshots
	$(XVFB) $(BUILD)/tools/kavelin-screenshot $(BUILD)/screenshots

# Every C++ file laid out by .clang-format; make test checks it stays so.
format: deps
	scripts/format

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
