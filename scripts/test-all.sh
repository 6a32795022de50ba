#!/usr/bin/env bash
# Builds verto and runs every test: the unit and end-to-end tests and the
# conformance sample (when ../shared/conformance exists) on a Release build,
# verto.exe cross-built and tested under Wine, the same suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and bounded runs of the
# fuzzers. Every step runs even when an earlier one
# failed; the last line adds up what ran ("N passed, N failed"), and the
# status is 1 when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

passed=0
failed=0
# Adds a step's counts to the closing line: count PASSED FAILED.
count() {
  passed=$((passed + $1))
  failed=$((failed + $2))
}

# Runs a command as one check that passes or fails.
check() {
  if "$@"; then count 1 0; else count 0 1; fi
}

# Runs ctest in a build tree (with the environment given before it, as
# VAR=value words) and counts its tests from ctest's closing line
# "P% tests passed, F tests failed out of T". A ctest that ends without that
# line (it could not run) counts as one failure.
run_ctest() {
  local tree=$1
  shift
  local log line total nfailed
  log=$(mktemp)
  env "$@" ctest --test-dir "$tree" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [ -z "$line" ]; then
    count 0 1
    return
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  nfailed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
  # A ctest that fails with every test passed still fails the run.
  if [ "$status" -ne 0 ] && [ "$nfailed" -eq 0 ]; then nfailed=1; fi
  count $((total - nfailed)) "$nfailed"
}

# Runs a script that ends with its own line "N passed, N failed" and adds
# those counts; a script that fails without that line counts as one failure.
run_counted() {
  local log line
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
  rm -f "$log"
  if [ -z "$line" ]; then
    if [ "$status" -eq 0 ]; then count 1 0; else count 0 1; fi
    return
  fi
  local p f
  p=$(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")
  f=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")
  if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; fi
  count "$p" "$f"
}

# Configures and builds a tree (cmake options after the tree); a build that
# fails counts as one failure, and its tests are not run.
build() {
  local tree=$1
  shift
  if cmake -S . -B "$tree" "$@" && cmake --build "$tree" -j "$jobs"; then return 0; fi
  count 0 1
  return 1
}

echo "== Release build and tests"
if build build -DCMAKE_BUILD_TYPE=Release -DVERTO_BUILD_TESTS=ON; then
  run_ctest build
fi

echo "== Windows: verto.exe under Wine"
run_counted ./scripts/test-windows.sh

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
if build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERTO_SANITIZE=ON -DVERTO_BUILD_TESTS=ON; then
  run_ctest build-sanitize ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
fi

echo "== Fuzzer smoke runs (60 seconds of conversion, 30 of binary saves)"
check ./fuzz/run_fuzzer.sh 60
check ./fuzz/run_fuzzer.sh 30 binary

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
