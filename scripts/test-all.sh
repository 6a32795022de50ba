#!/usr/bin/env bash
# Builds verto and runs every test: the unit and end-to-end tests and the
# conformance sample (when ../shared/conformance exists) on a Release build,
# the same suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a bounded run of the fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

echo "== Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== Windows: verto.exe under Wine" && ./scripts/test-windows.sh

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERTO_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== Fuzzer smoke run (60 seconds)"
./fuzz/run_fuzzer.sh 60
