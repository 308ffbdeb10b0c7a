# The front door: set-up, builds, tests, benchmarks, release archives and the tool itself.
# Every target first installs what it is missing (tools/setup.sh, idempotent).
#
# Build trees: build/release (the optimised dorvane-diff that is installed and shipped),
# build/asan (AddressSanitizer and UndefinedBehaviorSanitizer, the native tests), build/win32
# (Dorvane.exe and dorvane-diff.exe, tests under Wine), build/bench, build/fuzz, build/dist.
SHELL := /bin/bash
PREFIX ?= /usr/local
.PHONY: all setup build build-release build-asan build-win32 test test-asan test-release test-win32 \
        test-big fuzz bench run dist install format format-check lint clean build-native \
        test-native

all: build

setup:
	@tools/setup.sh all

build: build-release build-asan build-win32

build-release:
	@tools/setup.sh native
	@cmake --preset release >/dev/null
	@cmake --build --preset release

build-asan:
	@tools/setup.sh native
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan

build-win32: setup
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32

# The former names of the sanitizer build's targets.
build-native: build-asan
test-native: test-asan

# The tests of all three builds and a short fuzzing run; the benchmarks' build is make bench's.
test: format-check test-asan test-release test-win32 lint fuzz

test-asan: build-asan
	@ctest --preset asan -j2

# The command line that is shipped, through the same checks as the sanitizer build's.
test-release: build-release
	@tests/cli_test.sh build/release/dorvane-diff
	@python3 tests/cli_random_test.py build/release/dorvane-diff

# The Wine server is started first and kept up between test programs: otherwise each program
# waits for the server's system processes to let go of ctest's output pipe.
test-win32: build-win32
	@tools/with-display bash -c 'tools/e2e-wine-warm && ctest --preset win32 -j2'

# Large texts in the window in full: ten Compares of one 16 MiB pair in a row, then four of
# 16 MiB and 1 MiB pairs in turn (the win32 tests run three and two of them).
test-big: build-win32
	@tools/with-display bash -c 'tools/e2e-wine-warm && DORVANE_BIG_SAME=10 \
	  DORVANE_BIG_ALTERNATING=4 tools/e2e-big build/win32/Dorvane.exe build/win32/tests/app/dorvane_big.exe'

# A short run of each fuzz target: the fast engine against the reference, and segmentation.
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@tools/run-fuzzers build/fuzz

bench: build-win32
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@tools/run-bench build/bench

run: build-win32
	@tools/run-tool

# build/dist: dorvane-VERSION-win32.zip and dorvane-VERSION-linux-x86_64.tar.gz. Only the
# shipped executables are built here; make test tests them.
dist:
	@tools/setup.sh dist
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target dorvane-diff
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32 --target Dorvane dorvane-diff
	@tools/make-dist build/dist

# The release dorvane-diff and its manual page under PREFIX (default /usr/local).
install: build-release
	@cmake --install build/release --prefix "$(PREFIX)" --strip

# The CMake files that cmake-format keeps (.cmake-format.yaml).
CMAKE_FILES = git ls-files '*CMakeLists.txt' '*.cmake'

format:
	@tools/setup.sh format
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
	@$(CMAKE_FILES) | xargs cmake-format -i

# The tree as clang-format and cmake-format leave it: fails on any file they would change, and
# changes none.
format-check:
	@tools/setup.sh format
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	@$(CMAKE_FILES) | xargs cmake-format --check

# clang-tidy with the checks of .clang-tidy over core/, diff/ and cli/: the native files through
# the sanitizer build's compile database, the Windows-only ones through the Windows build's (when
# configured) for the cross compiler's target, the window's files (app/) among them.
lint:
	@tools/setup.sh format
	@cmake --preset asan >/dev/null
	@tools/run-lint --app

clean:
	rm -rf build
