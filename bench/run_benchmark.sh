#!/usr/bin/env bash
# Speed and size benchmark of verto: converts generated programs of 10 MB and
# 100 MB (with /SCREEN13 and without switches) and single lines of 100,000
# characters, and prints wall time, throughput, peak resident memory, output
# size and exit status of each run.
#
#   bench/run_benchmark.sh [BUILD_DIR]      (default: <repo>/build)
#
# Environment:
#   SIZES    program sizes in MB (10^6 bytes), default "10 100"
#   SEED     generator seed, default 1
#   NOTES_MB size of the program whose every line gets a note, default 30
#   REPEAT   runs per case; the fastest wall time is reported, default 3
#   CACHE    where generated programs are kept, default ${TMPDIR:-/tmp}/verto-bench
#
# Nothing is built here: BUILD_DIR must hold a Release build of verto.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${1:-$repo/build}" 2>/dev/null && pwd) || { echo "no build directory: ${1:-$repo/build}" >&2; exit 2; }
verto="$build/verto"
if [[ ! -x "$verto" ]]; then
  echo "no verto in $build; build it first:" >&2
  echo "  cmake -S $repo -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build $build" >&2
  exit 2
fi
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  echo "warning: $build is not a Release build; figures will be slow" >&2
fi

sizes=${SIZES:-10 100}
seed=${SEED:-1}
repeat=${REPEAT:-3}
cache=${CACHE:-${TMPDIR:-/tmp}/verto-bench}
generator="$here/generate_program.py"
# The shipped keyword tables.
export VERTO="$repo/data"

mkdir -p "$cache"
gen_id=$(cksum < "$generator" | cut -d' ' -f1)
# Programs from an older version of the generator are of no more use.
find "$cache" -maxdepth 1 -name '*-g*.BAS' ! -name "*-g$gen_id.BAS" -delete
work=$(mktemp -d "${TMPDIR:-/tmp}/verto-bench-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs verto once in a clean directory and sets rc, rss_kb, seconds, out_bytes.
# Peak RSS comes from /usr/bin/time (%M, KiB) or, without it, from
# getrusage(RUSAGE_CHILDREN) in a small Python wrapper; wall time is taken
# with nanosecond resolution around the run in both cases.
measure() {
  local src=$1; shift
  local dir="$work/run"
  rm -rf "$dir" && mkdir "$dir"
  local stem; stem=$(basename "$src"); stem=${stem%.*}
  local t0 t1
  set +e
  if [[ -x /usr/bin/time ]]; then
    t0=$(date +%s%N)
    (cd "$dir" && /usr/bin/time -f '%M %e' -o "$work/time.txt" "$verto" "$@" "$src" \
        </dev/null >"$work/console.txt" 2>&1)
    rc=$?
    t1=$(date +%s%N)
    rss_kb=$(tail -n 1 "$work/time.txt" | cut -d' ' -f1)
  else
    t0=$(date +%s%N)
    (cd "$dir" && python3 -c '
import resource, subprocess, sys
rc = subprocess.call(sys.argv[2:], stdin=subprocess.DEVNULL,
                     stdout=open(sys.argv[1], "wb"), stderr=subprocess.STDOUT)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, file=sys.stderr)
sys.exit(rc)' "$work/console.txt" "$verto" "$@" "$src" 2>"$work/time.txt")
    rc=$?
    t1=$(date +%s%N)
    rss_kb=$(tail -n 1 "$work/time.txt")
  fi
  set -e
  seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  out_bytes=$(stat -c %s "$dir/$stem.VRT" 2>/dev/null || echo 0)
  leftovers=$(cd "$dir" && ls | grep -v "^$stem.VRT\$" || true)
  if [[ $rc -ne 0 ]]; then
    echo "verto $* $(basename "$src") exited with $rc:" >&2
    tail -n 5 "$work/console.txt" >&2
  fi
  if [[ -n "$leftovers" ]]; then
    echo "warning: files left after the run: $leftovers" >&2
  fi
}

# Runs a case REPEAT times; keeps the fastest wall time, the largest RSS and
# the worst exit status, and prints one table row.
row() {
  local label=$1 switch=$2 src=$3
  local best="" max_rss=0 worst_rc=0 out=0 i
  local args=()
  [[ $switch != none ]] && args=("$switch")
  for ((i = 0; i < repeat; i++)); do
    measure "$src" "${args[@]}"
    if [[ -z $best ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    if (( rss_kb > max_rss )); then max_rss=$rss_kb; fi
    if (( rc > worst_rc )); then worst_rc=$rc; fi
    out=$out_bytes
  done
  local bytes; bytes=$(stat -c %s "$src")
  awk -v label="$label" -v sw="$switch" -v bytes="$bytes" -v secs="$best" -v rss="$max_rss" \
      -v out="$out" -v rc="$worst_rc" 'BEGIN {
    mbs = secs > 0 ? bytes / 1e6 / secs : 0
    printf "%-14s %-10s %10.2f %9.3f %9.2f %9.2f %10.2f %4d\n", label, sw, bytes / 1e6, secs, mbs, rss / 1024, out / 1e6, rc
  }'
  last_seconds=$best
}

echo "verto:   $verto"
echo "VERTO:   $VERTO"
echo "commit:  $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$repo" diff --quiet HEAD -- src 2>/dev/null || echo ' (src modified)')"
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "cpu:     $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2 | sed 's/^ *//') (verto is single-threaded)"
echo "runs:    fastest of $repeat; peak RSS is the largest of them"
echo

# Generate (or reuse) the programs.
declare -A program
for mb in $sizes; do
  file="$cache/prog-${mb}mb-seed$seed-g$gen_id.BAS"
  if [[ ! -s $file ]]; then
    echo "generating $mb MB program (seed $seed) ..." >&2
    python3 "$generator" --size-mb "$mb" --seed "$seed" --out "$file.tmp"
    mv "$file.tmp" "$file"
  fi
  program[$mb]=$file
done
notes_mb=${NOTES_MB:-30}
file="$cache/notes-${notes_mb}mb-g$gen_id.BAS"
[[ -s $file ]] || python3 "$generator" --pathological notes --size-mb "$notes_mb" --out "$file"
program[notes]=$file
for kind in regs names mixed; do
  file="$cache/line-$kind-100000-g$gen_id.BAS"
  [[ -s $file ]] || python3 "$generator" --pathological "$kind" --line-length 100000 --out "$file"
  program[line-$kind]=$file
done

printf "%-14s %-10s %10s %9s %9s %9s %10s %4s\n" case switches "source MB" "wall s" "MB/s" "peak MiB" "output MB" exit
printf "%s\n" "------------------------------------------------------------------------------"
declare -A wall
for mb in $sizes; do
  for switch in none /SCREEN13; do
    row "program ${mb}MB" "$switch" "${program[$mb]}"
    wall[$mb$switch]=$last_seconds
  done
done
# Every line of this one gets a note for the user: memory must not grow
# with the number of notes either.
row "notes ${notes_mb}MB" none "${program[notes]}"
for kind in regs names mixed; do
  for switch in none /SCREEN13; do
    row "line $kind" "$switch" "${program[line-$kind]}"
  done
done

# Growth: how much longer the largest program takes than the smallest one,
# against the ratio of their sizes (equal for linear cost).
read -r -a list <<< "$sizes"
if (( ${#list[@]} > 1 )); then
  small=${list[0]} large=${list[${#list[@]}-1]}
  echo
  for switch in none /SCREEN13; do
    awk -v s="${wall[$small$switch]}" -v l="${wall[$large$switch]}" -v sw="$switch" \
        -v ratio="$(awk -v a="$large" -v b="$small" 'BEGIN { print a / b }')" 'BEGIN {
      printf "growth %-10s time x%.2f for size x%g\n", sw, (s > 0 ? l / s : 0), ratio
    }'
  done
fi
echo
echo "targets: >= 50 MB/s end to end, peak RSS < 16 MiB for any size, linear growth,"
echo "         a 100,000-character line in well under a second"
