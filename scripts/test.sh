#!/usr/bin/env bash
# Builds everything and runs every test, headless and hermetic; then once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The software GL driver starts some thirty rasterizer threads per process, kept to its exit: with
# every core running a test that is hundreds of idle threads, and LeakSanitizer's stop of every
# thread at exit once crashed on them after a passing test. Two per process draw as fast here.
export LP_NUM_THREADS=2
export XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_HOME="$tmp/config"
export HOME="$tmp/home" TMPDIR="$tmp/tmp"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$HOME" "$TMPDIR"
# A desktop bus at a socket that does not exist: no test reaches the developer's keyring.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-session-bus"

build_and_test() {
  local dir=$1; shift
  # Line tables only: sanitizer reports keep file and line, and three build trees stay a few
  # gigabytes on a shared disk.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-g1" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

build_and_test build
if [ "${VELISSE_SKIP_SANITIZE:-0}" != 1 ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  build_and_test build-asan -DVELISSE_SANITIZE=ON -DVELISSE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
fi

# The fuzz targets (tests/fuzz): clang's libFuzzer over every parser of outside input, each run
# over its seed corpus and then a fixed number of fresh inputs. Only the libraries and the
# targets are built here.
if [ "${VELISSE_SKIP_FUZZ:-0}" != 1 ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
    -DVELISSE_FUZZ=ON -DVELISSE_SANITIZE=ON -DVELISSE_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz
  ctest --test-dir build-fuzz -j "$jobs" -L fuzz --output-on-failure
fi
