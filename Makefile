# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A thin layer over CMake: each target first installs what the machine lacks.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test portable soak bench clock-rate cpu-share latency screenshots package clean
.PHONY: arm64-deps arm64-configure arm64 package-arm64 bench-arm64

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD_DIR)/src/kestravo

test: build
	@# The arm64 picture test needs the arm64 program: `make arm64` runs it.
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE arm64
	@$(MAKE) --no-print-directory portable
	@$(MAKE) --no-print-directory soak
	@# The cross build needs an amd64 machine (Debian's cross compiler and
	@# multiarch Qt); on an arm64 machine the tests above already ran natively.
	@if [ "$$(dpkg --print-architecture 2>/dev/null)" = amd64 ]; then \
		$(MAKE) --no-print-directory arm64; \
	else \
		echo "make test: the arm64 cross build runs on amd64 machines only; skipped"; \
	fi

# The program built with the portable fallbacks of every Linux- and X11-only
# piece (KESTRAVO_PORTABLE=ON), in a build directory of its own, and its unit
# tests: the rest of the program needs none of those pieces. The tests of the
# running program, which check exactly those pieces, are left out here.
PORTABLE_BUILD_DIR ?= build-portable
portable: deps
	@test -f $(PORTABLE_BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(PORTABLE_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVO_PORTABLE=ON -DKESTRAVO_BUILD_BENCH=OFF
	@cmake --build $(PORTABLE_BUILD_DIR) -j $(JOBS)
	@cd $(PORTABLE_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE 'e2e|install|program|soak|arm64'

# The random-input soak of the window, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build directory of its own.
SANITIZE_BUILD_DIR ?= build-asan
soak: deps
	@test -f $(SANITIZE_BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(SANITIZE_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVO_SANITIZE=ON -DKESTRAVO_BUILD_BENCH=OFF
	@cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS) --target tst_soak
	@cd $(SANITIZE_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -R soak

# The program cross-built for arm64 in a build directory of its own
# (cmake/aarch64-linux-gnu.cmake), its unit tests run under qemu through CTest,
# its Debian package checked, and its picture compared with this machine's
# program (tests/arm64). Debian's arm64 libraries bring some amd64 libraries
# up to the archive's current versions as they install, hence last in `make test`.
ARM64_BUILD_DIR ?= build-arm64
arm64-deps:
	@scripts/install-arm64-deps.sh

arm64-configure: deps arm64-deps
	@test -f $(ARM64_BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(ARM64_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVO_BUILD_BENCH=OFF

arm64: build arm64-configure
	@cmake --build $(ARM64_BUILD_DIR) -j $(JOBS)
	@cd $(ARM64_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE 'e2e|install|program|soak'
	@cd $(ARM64_BUILD_DIR) && ctest --output-on-failure -R '^install_debian_package$$'
	@cd $(BUILD_DIR) && KESTRAVO_ARM64_PROGRAM=$(abspath $(ARM64_BUILD_DIR))/src/kestravo ctest --output-on-failure -L arm64

# The arm64 Debian package, $(ARM64_BUILD_DIR)/kestravo_<version>_arm64.deb.
package-arm64: arm64-configure
	@cmake --build $(ARM64_BUILD_DIR) -j $(JOBS) --target kestravo
	@cd $(ARM64_BUILD_DIR) && cpack -G DEB

bench: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/kestravo_bench

# The same benchmarks built for arm64 and run under qemu: emulated timings are
# no real timings, their ratios only a rough sign of what the fast paths of
# x86-64 are worth.
ARM64_BENCH_BUILD_DIR ?= build-arm64-bench
bench-arm64: deps arm64-deps
	@scripts/install-missing.sh --architecture arm64 libbenchmark-dev:arm64
	@test -f $(ARM64_BENCH_BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(ARM64_BENCH_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVO_BUILD_TESTS=OFF
	@cmake --build $(ARM64_BENCH_BUILD_DIR) -j $(JOBS) --target kestravo_bench
	@QT_QPA_PLATFORM=offscreen qemu-aarch64-static -L / $(ARM64_BENCH_BUILD_DIR)/bench/kestravo_bench

# The real program on a 3840 x 2160 virtual screen: how fast its simulated
# time runs against the wall clock, and its processor use while it runs.
clock-rate: build
	@bench/clock-rate.sh $(BUILD_DIR)

# The animation's processor use on screens of 1920 x 1080, 3840 x 2160 and
# 7680 x 4320 in one run, and the largest against the smallest.
cpu-share: build
	@bench/cpu-share.sh $(BUILD_DIR)

# Key to screen for a full redraw (F3 and F4 in turn) in the real program on
# a 3840 x 2160 virtual screen: the median of 40 presses.
latency: build
	@bench/latency.sh $(BUILD_DIR)

# The README's pictures, doc/screenshot.png and doc/screenshot-side.png: the
# real program on a 1280 x 800 virtual screen as it opens, and in a side view
# while the planets move.
screenshots: build
	@scripts/screenshots.sh $(BUILD_DIR)

# The Debian package, $(BUILD_DIR)/kestravo_<version>_<arch>.deb.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	@rm -rf $(BUILD_DIR)
