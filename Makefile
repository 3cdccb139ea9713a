# SPDX-License-Identifier: GPL-3.0-or-later
# A thin layer over CMake: `make run` and `make test` are all a new machine needs.
BUILD ?= build
RUN_BUILD ?= build-run
CMAKE_FLAGS ?=

.PHONY: all deps run-deps package-deps build run package test unit fuzz monkey soak bench clean

all: build

deps:
	@scripts/install-deps.sh

run-deps:
	@scripts/install-deps.sh --run-only

package-deps:
	@scripts/install-deps.sh --package

build:
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)

# Builds the viewer alone, without the tests, in a folder of its own; then
# starts it in examples/ so that Open shows the sample files.
run: run-deps
	@cmake -S . -B $(RUN_BUILD) -G Ninja -DBUILD_TESTING=OFF -DLUMETRA2_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RUN_BUILD) --target lumetra2
	cd examples && ../$(RUN_BUILD)/lumetra2

# The Debian package, $(BUILD)/lumetra2_<version>_<arch>.deb.
package: package-deps build
	@cmake --build $(BUILD) --target package

# Every test: the unit and GUI tests (offscreen), the Debian package, the
# viewer on a headless Wayland compositor, the same tests under the
# sanitizers, a leak check of a whole session, the menus and dialogs under
# valgrind, the end-to-end story, a screen reader's view of the viewer
# through AT-SPI, and the random-input sessions
# (MONKEY_SECONDS, default 60) in a real X server, a short fuzzing run
# (FUZZ_SECONDS, default 60), and the reader and graph tests of an aarch64
# build under qemu-user.
test: deps
	@BUILD=$(BUILD) scripts/test-all.sh

unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

fuzz: deps
	@scripts/fuzz.sh $(or $(SECONDS),300)

# The random-input session for SECONDS (default 300) on each build, as `test`
# runs it for 60.
monkey: deps
	@MONKEY_SECONDS=$(or $(SECONDS),300) BUILD=$(BUILD) scripts/monkey.sh

# The soak, which `test` does not run: the random-input session for
# SOAK_SECONDS (default 600) on the normal build with glibc's heap checks
# (MALLOC_CHECK_=3, MALLOC_PERTURB_), then as long on the sanitizer build.
# Each run prints its seed, what it reached and the viewer's memory; a failed
# one prints the command that replays it (MONKEY_SEED=N).
soak: deps
	@MONKEY_SECONDS=$(or $(SOAK_SECONDS),600) BUILD=$(BUILD) scripts/monkey.sh

bench: deps build
	@BUILD=$(BUILD) scripts/bench.sh

clean:
	rm -rf $(BUILD) build-*
