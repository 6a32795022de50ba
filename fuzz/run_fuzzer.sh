#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it.
#   fuzz/run_fuzzer.sh [SECONDS]           (default 60; 0 runs until stopped)
#   fuzz/run_fuzzer.sh SECONDS binary      the binary save decoder instead: its
#     inputs and findings are in tests/fixtures/fuzz-binary, its corpus in
#     build-fuzz/corpus-binary
# The corpus starts from the test fixtures, the example and the conformance
# sample, each under every switch combination; new
# inputs that libFuzzer finds are kept in build-fuzz/corpus. A crash leaves
# its input in build-fuzz/ (crash-*, leak-*, timeout-*): keep it as a
# regression fixture in tests/fixtures/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
mode=${2:-convert}
jobs=${JOBS:-$(nproc)}
CXX=${CXX_FUZZ:-clang++} cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" -DVERTO_FUZZ=ON -DVERTO_BUILD_TESTS=OFF >/dev/null
if [ "$mode" = binary ]; then
  cmake --build build-fuzz -j "$jobs" --target verto_binary_save_fuzzer
  mkdir -p build-fuzz/corpus-binary
  options=(-max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  if [ "$seconds" != 0 ]; then options+=(-max_total_time="$seconds"); fi
  build-fuzz/verto_binary_save_fuzzer "${options[@]}" -artifact_prefix=build-fuzz/ \
    build-fuzz/corpus-binary tests/fixtures/fuzz-binary
  exit
fi
cmake --build build-fuzz -j "$jobs" --target verto_fuzzer

seeds=build-fuzz/seeds
corpus=build-fuzz/corpus
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus"
n=0
add_seed() {
  for bits in 0 1 2 3 4 5 6 7; do
    { printf "\\x$(printf %02x "$bits")"; cat "$1"; } >"$seeds/seed-$n-$bits"
  done
  n=$((n + 1))
}
for f in tests/fixtures/*.BAS examples/*.BAS; do
  [ -f "$f" ] && add_seed "$f"
done
for f in tests/conformance/sample/cases/*/*.BAS tests/conformance/sample/generated/*/*.BAS; do
  [ -f "$f" ] && add_seed "$f"
done

options=(-max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
if [ "$seconds" != 0 ]; then options+=(-max_total_time="$seconds"); fi
# The regression inputs (switch byte first, as the fuzzer takes them) and the
# seeds run first; then the search goes on.
ASAN_OPTIONS=detect_leaks=1 build-fuzz/verto_fuzzer "${options[@]}" -artifact_prefix=build-fuzz/ \
  "$corpus" tests/fixtures/fuzz "$seeds"
