# SPDX-License-Identifier: GPL-3.0-or-later
# A thin layer over CMake: `make run` and `make test` are all a new machine needs.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps run-deps build run test unit fuzz bench clean

all: build

deps:
	@scripts/install-deps.sh

run-deps:
	@scripts/install-deps.sh --run-only

build:
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)

# Builds, then starts the viewer in examples/ so that Open shows the sample files.
run: run-deps build
	cd examples && ../$(BUILD)/lumetra2

# Every test: the unit and GUI tests (offscreen), the same under the sanitizers,
# a leak check of a whole session, the end-to-end story in a real X server,
# and a short fuzzing run (FUZZ_SECONDS, default 60).
test: deps
	@BUILD=$(BUILD) scripts/test-all.sh

unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

fuzz: deps
	@scripts/fuzz.sh $(or $(SECONDS),300)

bench: deps build
	@BUILD=$(BUILD) scripts/bench.sh

clean:
	rm -rf $(BUILD) build-*
