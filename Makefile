# The two everyday commands: `make run` (build and start the game) and `make test` (build and run
# every test). Both install missing system packages first (scripts/setup).
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all setup configure build run test bench clean web serve-web test-web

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

# The web build: `make web` builds the page into build-web/www/, `make serve-web` serves it on
# 127.0.0.1:8080, `make test-web` plays it in headless chromium (tests/web/).
WEB_BUILD ?= build-web

web:
	@bash scripts/web-build $(WEB_BUILD)

serve-web: web
	python3 scripts/web-serve.py $(WEB_BUILD)/www 8080

test-web: web
	node tests/web/run.mjs $(WEB_BUILD)/www
