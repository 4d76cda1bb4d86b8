# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Kavelin: `make run` plays, `make test` proves. Both install what is missing:
# `make run` only what playing needs, `make test` everything.

BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_ARGS ?=

# The last commit's time stamps every file the package holds, so that two
# builds of one commit give the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

# The sanitizer build's tests fail on any report, a leak included.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps-run deps-test game build run test test-normal test-desktops test-debian13 bench fuzz package screenshot format clean

all: build

deps-run:
	@scripts/install-deps run

deps-test:
	@scripts/install-deps test

# A first configuration leaves out the tests, benchmarks and tools, whose packages
# a player need not have; `make build` turns them on.
$(BUILD)/build.ninja: | deps-run
	cmake -S . -B $(BUILD) -G Ninja -DKAVELIN_TESTS=OFF -DKAVELIN_BENCH=OFF -DKAVELIN_TOOLS=OFF $(CMAKE_ARGS)

# The game alone.
game: deps-run $(BUILD)/build.ninja
	cmake --build $(BUILD) --target kavelin

run: game
	$(BUILD)/app/kavelin

# Everything: the game, its tools, tests and benchmarks.
build: deps-test $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DKAVELIN_TESTS=ON -DKAVELIN_BENCH=ON -DKAVELIN_TOOLS=ON $(CMAKE_ARGS)
	cmake --build $(BUILD)

$(ASAN_BUILD)/build.ninja: | deps-test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DKAVELIN_SANITIZE=address,undefined -DKAVELIN_BENCH=OFF

$(FUZZ_BUILD)/build.ninja: | deps-test
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKAVELIN_FUZZ=ON

# Every test of the normal build, the game's under GNOME Shell and KWin among
# them.
test-normal: build
	ctest --test-dir $(BUILD) --output-on-failure

# Every test, then every test again built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: test-normal $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure

# Of the normal build's tests, those of the game under GNOME Shell and KWin
# alone, each as a Wayland compositor and as an X11 window manager, in
# sessions the tests start and end.
test-desktops: build
	ctest --test-dir $(BUILD) --output-on-failure -L desktop

# `make test` again in a Debian 13 root made from this machine's apt mirror
# (kept in /var/cache/kavelin/roots; needs root).
test-debian13:
	scripts/test-on debian13 test

# The event fuzzer, for FUZZ_SECONDS (60 unless set).
fuzz: deps-test $(FUZZ_BUILD)/build.ninja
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

# A Debian package in build/package/, the same bytes each time for one commit.
package: build
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

# The window in every state, on a display of its own, into build/screenshots/.
screenshot: build
	mkdir -p $(BUILD)/screenshots
	$(XVFB) $(BUILD)/tools/kavelin-screenshot $(BUILD)/screenshots

# Every C++ file laid out by .clang-format; make test checks it stays so.
format: deps-test
	scripts/format

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
