# The two everyday commands: `make run` (build and start the game) and `make test` (build and run
# every test). Both install missing system packages first (scripts/setup).
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/marvask $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
