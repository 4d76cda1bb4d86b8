# Kavelin: `make run` plays, `make test` proves. Both install what is missing.

BUILD := build
CMAKE_ARGS ?=

.PHONY: all deps build run test bench screenshot clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/app/kavelin

test: build
	ctest --test-dir $(BUILD) --output-on-failure

bench: build
	$(BUILD)/bench/kavelin_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# The window in every state, on a display of its own, into build/screenshots/.
screenshot: build
	mkdir -p $(BUILD)/screenshots
	xvfb-run -a -s '-screen 0 1280x1024x24' $(BUILD)/tools/kavelin-screenshot $(BUILD)/screenshots

clean:
	rm -rf $(BUILD)
