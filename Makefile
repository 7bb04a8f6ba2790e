# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README are `make run` and `make test`; both install what is missing.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
CLANG_ASAN_DIR ?= build-clang-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

SANITIZERS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp
FUZZERS := FuzzExpandLine FuzzReadInteger FuzzRangeEntry FuzzSteppedRun FuzzInPlace
WIDGET_TESTS := tst_TSpinEdit tst_TallyloomForm tst_EditForm tst_DefaultErrorHandler \
	tst_MessageDialog tst_RunOutOfMemory tst_Captions tst_HugePageScope tst_PaneCharacters
WINDOWS_DIR ?= build-windows
WINDOWS_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/tallyloom
WINDOWS_QT := $(WINDOWS_CACHE)/qt-6.4.2-win64-static

.PHONY: all deps build run test unit-test sanitize fuzz bench lint package clean windows test-windows

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/Tallyloom

# Every test, then all of them again under AddressSanitizer and UBSan (the widget tests also
# built by clang, whose sanitizers announce themselves differently), then the fuzzers.
test: unit-test sanitize fuzz

unit-test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

sanitize: deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DTALLYLOOM_BENCHMARKS=OFF \
		"-DCMAKE_CXX_FLAGS=$(SANITIZERS)" > /dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)
	@cmake -S . -B $(CLANG_ASAN_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DTALLYLOOM_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS=$(SANITIZERS)" > /dev/null
	@cmake --build $(CLANG_ASAN_DIR) -j $(JOBS) --target $(WIDGET_TESTS)
	$(SANITIZER_ENV) ctest --test-dir $(CLANG_ASAN_DIR) --output-on-failure -j $(JOBS) -R '^tst_'

# The fuzzers keep the engine's assertions (no NDEBUG): a text written past its room is one.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTALLYLOOM_FUZZ=ON -DBUILD_TESTING=OFF -DTALLYLOOM_BENCHMARKS=OFF \
		"-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
		"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g" > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZERS)
	tools/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZERS)

bench: build
	$(BUILD_DIR)/bench/tallyloom_bench
	$(BUILD_DIR)/bench/tallyloom_bench_ui
	bench/cli-vs-peers.sh $(BUILD_DIR)/cli/tallyloom-cli

package: build
	cd $(BUILD_DIR) && cpack

lint: build
	run-clang-tidy -quiet -p $(BUILD_DIR) -j $(JOBS) '$(CURDIR)/(engine|ui|app|bench|tests)/.*\.cpp$$'

# Tallyloom.exe and tallyloom-cli.exe for 64-bit Windows, the portable zip and the installer. The
# first run builds Qt and QScintilla into $(WINDOWS_CACHE), about 40 minutes on 2 cores.
windows:
	@tools/install-deps.sh windows
	@mkdir -p $(WINDOWS_CACHE) && tools/build-windows-qt.sh $(WINDOWS_CACHE) \
		> $(WINDOWS_CACHE)/build.log 2>&1 || { tail -n 30 $(WINDOWS_CACHE)/build.log; exit 1; }
	@$(WINDOWS_QT)/bin/qt-cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DTALLYLOOM_BENCHMARKS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64 > /dev/null
	@cmake --build $(WINDOWS_DIR) -j $(JOBS)
	tools/package-windows.sh $(WINDOWS_DIR)

# The Windows build under wine and Xvfb.
test-windows: windows build
	tests/e2e/xvfb.sh tools/test-windows.sh $(WINDOWS_DIR) $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CLANG_ASAN_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
