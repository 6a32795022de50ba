#!/usr/bin/env bash
# Speed and size benchmark of verto. Converts generated programs (a plain one
# and a dense one, of 10 MB and 100 MB), a concatenation of real programs of
# the same sizes (when they are at hand), a program whose every line gets a
# note and single lines of 100,000 characters. Each case runs as pairs of
# verto and a sed command of three substitutions on the same file, and the
# script prints the median wall times, verto's throughput, the ratio of
# verto's time to sed's, instructions per input byte (callgrind), peak
# resident memory and exit status. It then checks each output against the
# checksum recorded in bench/checksums.txt. The growth cases (one long
# string literal, many names declared as strings) are timed at two sizes.
# At the end it prints the figures of the speed targets next to them.
#
#   bench/run_benchmark.sh [BUILD_DIR]            (default: <repo>/build)
#   RECORD=1 bench/run_benchmark.sh [BUILD_DIR]   writes bench/checksums.txt
#
# Environment:
#   SIZES      program sizes in MB (10^6 bytes), default "10 100"
#   SLICE_MB   size of the small programs also run under callgrind, default 2
#              (empty: none)
#   SEED       generator seed, default 1
#   NOTES_MB   size of the program whose every line gets a note, default 30
#   MANY       numbers of small programs converted in one run, default
#              "1000 3000" (empty: none); the largest also as one -r tree
#   REPEAT     paired runs (verto, sed, verto, sed, ...) per case, default 5
#   CALLGRIND  1: instructions per byte for the SLICE_MB programs (default
#              when valgrind is installed); all: for every program; 0: none
#   RECORD     1: convert each case once, without timing, and write the
#              output checksums to CHECKSUMS instead of checking them
#   CHECKSUMS  checksum file, default bench/checksums.txt
#   CACHE      where generated programs are kept, default ${TMPDIR:-/tmp}/verto-bench
#   TABLES_DIR the keyword tables (VERTO for the runs), default <repo>/data; the
#              outputs that name it were recorded with /work/main/data
#   REAL_DIRS  folders of real programs (test data, never committed) whose
#              text .BAS files are concatenated, default <repo>/../repos when
#              it exists (empty: no real-program cases)
#   GROWTH     1 (default): the growth cases; 0: none
#
# The exit status is 1 when an output differs from its recorded checksum or
# verto fails; missed speed targets are only printed.
# Nothing is built here: BUILD_DIR must hold a Release build of verto.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${1:-$repo/build}" 2>/dev/null && pwd) || { echo "no build directory: ${1:-$repo/build}" >&2; exit 2; }
verto="$build/verto"
if [[ ! -x "$verto" ]]; then
  echo "no verto in $build; build it first:" >&2
  echo "  cmake -S $repo -B $build -DCMAKE_BUILD_TYPE=Release && cmake --build $build" >&2
  exit 2
fi
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  echo "warning: $build is not a Release build; figures will be slow" >&2
fi

sizes=${SIZES:-10 100}
slice=${SLICE_MB-2}
seed=${SEED:-1}
repeat=${REPEAT:-5}
notes_mb=${NOTES_MB:-30}
many=${MANY-1000 3000}
record=${RECORD:-0}
sums=${CHECKSUMS:-$here/checksums.txt}
cache=${CACHE:-${TMPDIR:-/tmp}/verto-bench}
generator="$here/generate_program.py"
if command -v valgrind >/dev/null; then callgrind=${CALLGRIND:-1}; else callgrind=0; fi
[[ $record == 1 ]] && callgrind=0
# The command verto is compared with: the three commonest rewrites as plain
# text substitutions.
sed_script='s/\bSADD\b/STRPTR/gI; s/\bNOT\b/ISFALSE/gI; s/\bCVSMBF\b/CVMS/gI'
# The shipped keyword tables. Some outputs quote this folder's path, so the
# recorded checksums hold for the folder they were recorded with.
export VERTO="${TABLES_DIR:-$repo/data}"

mkdir -p "$cache"
gen_id=$(cksum < "$generator" | cut -d' ' -f1)
# Programs from an older version of the generator are of no more use.
find "$cache" -maxdepth 1 -name '*-g*.BAS' ! -name "*-g$gen_id.BAS" -delete
work=$(mktemp -d "${TMPDIR:-/tmp}/verto-bench-run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Sets file to the cached program made by the generator with the given
# arguments, generating it first when it is missing. The name has no dot
# but the one before the extension: verto names its output after the part
# before the first dot.
program() {
  local name=${1//./p}; shift
  file="$cache/$name-g$gen_id.BAS"
  if [[ ! -s $file ]]; then
    echo "generating $name ..." >&2
    python3 "$generator" "$@" --out "$file.tmp"
    mv "$file.tmp" "$file"
  fi
}

# Runs a command in the run directory and sets rc, rss_kb and seconds.
# Standard output goes to the file named first. With /usr/bin/time, peak
# RSS is its %M (KiB) and the wall time is taken around the run, from
# EPOCHREALTIME (microseconds, no extra process) or date +%s%N. Without it a Python wrapper times the run itself
# and reads getrusage(RUSAGE_CHILDREN); that figure also counts the
# wrapper's own pages, which the child holds until it execs, so it reads
# several MiB high.
if [[ -n ${EPOCHREALTIME:-} ]]; then
  now_ns() { local t=${EPOCHREALTIME/[.,]/}; echo "${t}000"; }
else
  now_ns() { date +%s%N; }
fi
timed() {
  local out=$1; shift
  local t0 t1
  set +e
  if [[ -x /usr/bin/time ]]; then
    t0=$(now_ns)
    (cd "$work/run" && /usr/bin/time -f '%M' -o "$work/time.txt" "$@" </dev/null >"$out" 2>>"$work/console.txt")
    rc=$?
    t1=$(now_ns)
    rss_kb=$(tail -n 1 "$work/time.txt")
  else
    (cd "$work/run" && python3 -c '
import resource, subprocess, sys, time
t0 = time.perf_counter_ns()
rc = subprocess.call(sys.argv[2:], stdin=subprocess.DEVNULL, stdout=open(sys.argv[1], "wb"))
t1 = time.perf_counter_ns()
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, 0, t1 - t0, file=sys.stderr)
sys.exit(rc)' "$out" "$@" 2>"$work/time.txt")
    rc=$?
    read -r rss_kb t0 t1 < <(tail -n 1 "$work/time.txt")
  fi
  set -e
  [[ $rss_kb =~ ^[0-9]+$ ]] || rss_kb=0
  seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')
}

# Converts src with verto in a clean run directory; sets rc, rss_kb, seconds
# and vrt (the output file).
run_verto() {
  local src=$1; shift
  rm -rf "$work/run" && mkdir "$work/run"
  : >"$work/console.txt"
  local stem; stem=$(basename "$src"); stem=${stem%.*}
  timed "$work/console.txt" "$verto" "$@" "$src"
  vrt="$work/run/$stem.VRT"
  if [[ $rc -ne 0 ]]; then
    echo "verto $* $(basename "$src") exited with $rc:" >&2
    tail -n 5 "$work/console.txt" >&2
  fi
  local leftovers; leftovers=$(cd "$work/run" && ls | grep -v "^$stem.VRT\$" || true)
  if [[ -n "$leftovers" ]]; then
    echo "warning: files left after the run: $leftovers" >&2
  fi
}

# The sed command on the same source, output to a file in the run directory.
run_sed() {
  local src=$1 stem; stem=$(basename "$src"); stem=${stem%.*}
  timed "$work/run/$stem.SED" sed -E "$sed_script" "$src"
  if [[ $rc -ne 0 ]]; then
    echo "sed on $(basename "$src") exited with $rc" >&2
  fi
}

# Instructions (callgrind's Ir) of one conversion, divided by the source size.
instructions_per_byte() {
  local src=$1; shift
  rm -rf "$work/run" && mkdir "$work/run"
  (cd "$work/run" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
      "$verto" "$@" "$src" </dev/null >/dev/null 2>"$work/cg.log") || { echo "-"; return; }
  awk -v bytes="$(stat -c %s "$src")" '/^(summary|totals):/ { printf "%.1f", $2 / bytes; exit }' "$work/cg.out"
}

# sha256 of an output file without its second line, the date and time of
# the conversion ('MM-DD-YYYY  HH:MM), which changes with the clock.
output_sum() {
  local f=$1 date_line
  date_line=$(sed -n '2{p;q}' "$f" | tr -d '\r')
  if [[ ! $date_line =~ ^\'[0-9]{2}-[0-9]{2}-[0-9]{4}\ \ [0-9]{2}:[0-9]{2}$ ]]; then
    echo "warning: line 2 of the output is not a date line: $date_line" >&2
  fi
  { head -n 1 "$f"; tail -n +3 "$f"; } | sha256sum | cut -d' ' -f1
}

median() {
  tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print 0; exit }
    printf "%.4f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  }'
}

# The cases: label, switches, checksum key (case name, kind, seed, size) and
# source file.
cases=()
add_case() { cases+=("$1|$2|$3|$4"); }
program_cases() {
  local mb=$1 kind
  for kind in plain dense; do
    program "$kind-${mb}mb-seed$seed" --kind "$kind" --size-mb "$mb" --seed "$seed"
    add_case "$kind ${mb}MB" none "program $kind $seed ${mb}MB" "$file"
    if [[ $kind == dense ]]; then
      add_case "$kind ${mb}MB" /SCREEN13 "program $kind $seed ${mb}MB" "$file"
    fi
  done
}
for mb in $slice $sizes; do program_cases "$mb"; done

# Real programs: the text programs under REAL_DIRS, concatenated and repeated
# up to each size. They are named after the script and the list of files, so
# a change of either makes them anew.
if [[ -d $repo/../repos ]]; then real_dirs=${REAL_DIRS-$(cd "$repo/../repos" && pwd)}; else real_dirs=${REAL_DIRS-}; fi
real_cases=0
if [[ -n $real_dirs ]]; then
  read -r -a real_list <<< "$real_dirs"
  real_id=$({ cat "$here/make_real_program.py"; find "${real_list[@]}" -iname '*.bas' -printf '%p %s\n' | LC_ALL=C sort; } | cksum | cut -d' ' -f1)
  find "$cache" -maxdepth 1 -name 'real-*' ! -name "*-r$real_id.BAS" -delete
  for mb in $slice $sizes; do
    file="$cache/real-${mb//./p}mb-r$real_id.BAS"
    if [[ ! -s $file ]]; then
      echo "concatenating ${mb} MB of real programs ..." >&2
      python3 "$here/make_real_program.py" --size-mb "$mb" --out "$file.tmp" "${real_list[@]}"
      mv "$file.tmp" "$file"
    fi
    add_case "real ${mb}MB" none "real concatenated - ${mb}MB" "$file"
    real_cases=1
  done
fi
# Every line of this one gets a note for the user: memory must not grow
# with the number of notes either.
program "notes-${notes_mb}mb" --pathological notes --size-mb "$notes_mb"
add_case "notes ${notes_mb}MB" none "notes notes - ${notes_mb}MB" "$file"
for kind in regs names mixed; do
  program "line-$kind-100000" --pathological "$kind" --line-length 100000
  for switch in none /SCREEN13; do
    add_case "line $kind" "$switch" "line $kind - 100000ch" "$file"
  done
done

# Growth cases: inputs whose cost once grew faster than their size (the writer
# copied the rest of a long literal after every piece it cut; the names of
# S0, S1, ... shared a thousand hash positions), each at a small and a large
# size; the growth line compares their times with their sizes.
growth_id=$(cksum < "$here/generate_growth.py" | cut -d' ' -f1)
find "$cache" -maxdepth 1 -name 'growth-*' ! -name "*-g$growth_id.BAS" -delete
gcases=()
growth_program() {
  local name=$1; shift
  file="$cache/growth-$name-g$growth_id.BAS"
  if [[ ! -s $file ]]; then
    echo "generating growth case $name ..." >&2
    python3 "$here/generate_growth.py" "$@" --out "$file.tmp"
    mv "$file.tmp" "$file"
  fi
}
if [[ ${GROWTH:-1} != 0 ]]; then
  for mb in 1 8; do
    growth_program "literal-${mb}mb" --shape literal --size-mb "$mb"
    gcases+=("literal ${mb}MB|none|growth literal - ${mb}MB|$file")
  done
  for n in 16000 160000; do
    growth_program "names-$n" --shape string-names --names "$n"
    gcases+=("names $n|none|growth string-names - ${n}names|$file")
  done
fi

# Many small programs in one run: the checks before converting look at
# every source against the others, and must take time in proportion to
# their number. Each is a plain program of about 3.5 KB, from its own seed.
many_id=$(cat "$generator" "$here/generate_many.py" | cksum | cut -d' ' -f1)
find "$cache" -maxdepth 1 -name 'many-*' ! -name "*-g$many_id" -exec rm -rf {} +
many_folder() {
  local n=$1
  folder="$cache/many-${n}-seed$seed-g$many_id"
  if [[ ! -f $folder/.done ]]; then
    echo "generating $n small programs ..." >&2
    rm -rf "$folder"
    python3 "$here/generate_many.py" --files "$n" --seed "$seed" --out "$folder"
    : >"$folder/.done"
  fi
}
# Converts the n programs in a clean run directory, as arguments or (tree)
# as one -r folder into the folder out; sets rc, rss_kb, seconds and sum
# (one checksum over every output without its date line, in the order of
# their names).
run_many() {
  local n=$1 how=$2
  many_folder "$n"
  rm -rf "$work/run" && mkdir -p "$work/run/out"
  : >"$work/console.txt"
  # The sources are named through a link, src/: the outputs' first lines
  # name them so, wherever the cache is.
  ln -s "$folder" "$work/run/src"
  if [[ $how == tree ]]; then
    timed "$work/console.txt" "$verto" -q -r -y src TO out
  else
    local names=() f
    for f in "$folder"/P*.BAS; do names+=("src/${f##*/}"); done
    timed "$work/console.txt" "$verto" -q "${names[@]}"
  fi
  if [[ $rc -ne 0 ]]; then
    echo "verto on $n files ($how) exited with $rc:" >&2
    tail -n 5 "$work/console.txt" >&2
  fi
  local outputs
  if [[ $how == tree ]]; then outputs=("$work/run/out"/P*.BAS); else outputs=("$work/run"/P*.VRT); fi
  if (( ${#outputs[@]} != n )) || [[ ! -f ${outputs[0]} ]]; then
    sum=failed
    return
  fi
  # Every output without its date line, in one pass.
  sum=$(awk 'FNR != 2' "${outputs[@]}" | sha256sum | cut -d' ' -f1)
}
many_sum() { (cd "$folder" && cat P*.BAS) | sha256sum | cut -d' ' -f1; }
many_cases=()
if [[ -n $many ]]; then
  read -r -a many_list <<< "$many"
  for n in "${many_list[@]}"; do many_cases+=("$n|files"); done
  many_cases+=("${many_list[${#many_list[@]}-1]}|tree")
fi

# Recording: one conversion per case, no timing. Entries of cases not run
# this time (other sizes or seeds) are kept.
if [[ $record == 1 ]]; then
  for c in "${cases[@]}" "${gcases[@]}"; do
    IFS='|' read -r label switch key src <<< "$c"
    args=(); [[ $switch != none ]] && args=("$switch")
    run_verto "$src" "${args[@]}"
    (( rc == 0 )) && [[ -s $vrt ]] || { echo "not recorded: verto failed on $label $switch" >&2; exit 1; }
    echo "${key%% *} $switch ${key#* } $(sha256sum < "$src" | cut -d' ' -f1) $(output_sum "$vrt")"
  done > "$work/new.txt"
  for c in "${many_cases[@]}"; do
    IFS='|' read -r n how <<< "$c"
    run_many "$n" "$how"
    (( rc == 0 )) && [[ $sum != failed ]] || { echo "not recorded: verto failed on $n files ($how)" >&2; exit 1; }
    echo "many $how plain $seed ${n}files $(many_sum) $sum"
  done >> "$work/new.txt"
  {
    echo "# Output checksums of the benchmark cases: case, switches, generator kind,"
    echo "# seed, size, sha256 of the source, sha256 of verto's output without its"
    echo "# date line. Written by RECORD=1 bench/run_benchmark.sh; last on $(date -u '+%Y-%m-%d')"
    echo "# at commit $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)."
    if [[ -f $sums ]]; then
      awk 'NR == FNR { new[$1 " " $2 " " $3 " " $4 " " $5] = 1; next }
           !/^#/ && NF && !(($1 " " $2 " " $3 " " $4 " " $5) in new)' "$work/new.txt" "$sums"
    fi
    cat "$work/new.txt"
  } > "$sums.tmp"
  mv "$sums.tmp" "$sums"
  echo "recorded $(wc -l < "$work/new.txt") checksums in $sums ($(grep -vc '^#' "$sums") in all)"
  exit 0
fi

echo "verto:   $verto"
echo "VERTO:   $VERTO"
echo "commit:  $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$repo" diff --quiet HEAD -- src 2>/dev/null || echo ' (src modified)')"
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "cpu:     $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores (verto and sed use one)"
echo "sed:     sed -E \"$sed_script\" (LC_ALL=${LC_ALL:-} LANG=${LANG:-})"
echo "runs:    $repeat pairs of verto and sed per case; median times, median of the"
echo "         paired ratios verto/sed; peak RSS is the largest over verto's runs"
case $callgrind in
  0) echo "Ir/B:    off (no valgrind, or CALLGRIND=0)" ;;
  all) echo "Ir/B:    callgrind instructions per source byte, every program" ;;
  *) echo "Ir/B:    callgrind instructions per source byte, ${slice:-no} MB programs" ;;
esac
echo

printf "%-14s %-10s %9s %8s %8s %8s %6s %7s %8s %4s\n" case switches "source MB" "verto s" "sed s" "MB/s" ratio "Ir/B" "peak MiB" exit
printf "%s\n" "-------------------------------------------------------------------------------------------"
declare -A wall ratio_of ipb_of growth_of
program_rss=0
failures=0
checks=()
# Adds the case in label, switch, key and src to the checks, with the sum of
# its last run's output, still in the run directory ("failed" when a run
# failed or left no output).
note_output() {
  local sum=failed
  if (( worst_rc == 0 )) && [[ -s $vrt ]]; then sum=$(output_sum "$vrt"); else failures=$((failures + 1)); fi
  checks+=("$label|$switch|$key|$(sha256sum < "$src" | cut -d' ' -f1)|$sum")
}
for c in "${cases[@]}"; do
  IFS='|' read -r label switch key src <<< "$c"
  args=(); [[ $switch != none ]] && args=("$switch")
  v_times="" s_times="" ratios="" max_rss=0 worst_rc=0
  for ((i = 0; i < repeat; i++)); do
    run_verto "$src" "${args[@]}"
    v=$seconds
    (( rss_kb > max_rss )) && max_rss=$rss_kb
    (( rc > worst_rc )) && worst_rc=$rc
    run_sed "$src"
    v_times+=" $v" s_times+=" $seconds"
    ratios+=" $(awk -v a="$v" -v b="$seconds" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }')"
  done
  note_output
  ipb="-"
  if [[ $callgrind == all || ( $callgrind == 1 && -n $slice && $label == *" ${slice}MB" ) ]]; then
    ipb=$(instructions_per_byte "$src" "${args[@]}")
  fi
  vm=$(median <<< "$v_times") sm=$(median <<< "$s_times") rm_=$(median <<< "$ratios")
  wall[$label$switch]=$vm
  ratio_of[$label$switch]=$rm_
  ipb_of[$label$switch]=$ipb
  if [[ $label != line* ]] && (( max_rss > program_rss )); then program_rss=$max_rss; fi
  awk -v label="$label" -v sw="$switch" -v bytes="$(stat -c %s "$src")" -v v="$vm" -v s="$sm" \
      -v ratio="$rm_" -v ipb="$ipb" -v rss="$max_rss" -v rc="$worst_rc" 'BEGIN {
    mbs = (v > 0 && bytes >= 1e6) ? sprintf("%.1f", bytes / 1e6 / v) : ""
    printf "%-14s %-10s %9.2f %8.3f %8.3f %8s %6.2f %7s %8.2f %4d\n", label, sw, bytes / 1e6, v, s, mbs, ratio, ipb, rss / 1024, rc
  }'
done

# Growth: how much longer the largest programs take than the smallest ones,
# against the ratio of their sizes (equal for linear cost).
read -r -a list <<< "$sizes"
if (( ${#list[@]} > 1 )); then
  small=${list[0]} large=${list[${#list[@]}-1]}
  echo
  growth_kinds=("plain|none" "dense|none" "dense|/SCREEN13")
  (( real_cases )) && growth_kinds+=("real|none")
  size_ratio=$(awk -v a="$large" -v b="$small" 'BEGIN { print a / b }')
  for c in "${growth_kinds[@]}"; do
    IFS='|' read -r kind switch <<< "$c"
    small_s=${wall[$kind ${small}MB$switch]} large_s=${wall[$kind ${large}MB$switch]}
    awk -v s="$small_s" -v l="$large_s" -v name="$kind $switch" -v ratio="$size_ratio" 'BEGIN {
      printf "growth %-16s time x%.2f for size x%g\n", name, (s > 0 ? l / s : 0), ratio
    }'
    growth_of[$kind$switch]=$(awk -v s="$small_s" -v l="$large_s" -v ratio="$size_ratio" \
        'BEGIN { printf "%.2f", (s > 0 ? l / s / ratio : 0) }')
  done
fi

# The growth cases: verto alone, REPEAT runs each, then small against large.
if (( ${#gcases[@]} > 0 )); then
  echo
  printf "%-22s %9s %8s %8s %4s\n" "growth case" "source MB" "verto s" "peak MiB" exit
  printf "%s\n" "-------------------------------------------------------"
  declare -A gwall gbytes
  for c in "${gcases[@]}"; do
    IFS='|' read -r label switch key src <<< "$c"
    times="" max_rss=0 worst_rc=0
    for ((i = 0; i < repeat; i++)); do
      run_verto "$src"
      times+=" $seconds"
      (( rss_kb > max_rss )) && max_rss=$rss_kb
      (( rc > worst_rc )) && worst_rc=$rc
    done
    note_output
    gwall[$label]=$(median <<< "$times")
    gbytes[$label]=$(stat -c %s "$src")
    awk -v label="$label" -v bytes="${gbytes[$label]}" -v v="${gwall[$label]}" -v rss="$max_rss" -v rc="$worst_rc" 'BEGIN {
      printf "%-22s %9.2f %8.3f %8.2f %4d\n", label, bytes / 1e6, v, rss / 1024, rc
    }'
  done
  echo
  for pair in "literal 1MB|literal 8MB" "names 16000|names 160000"; do
    IFS='|' read -r a b <<< "$pair"
    awk -v s="${gwall[$a]}" -v l="${gwall[$b]}" -v sa="${gbytes[$a]}" -v sb="${gbytes[$b]}" -v name="$a -> $b" 'BEGIN {
      printf "growth %-26s time x%.2f for size x%.2f\n", name, (s > 0 ? l / s : 0), sb / sa
    }'
  done
fi

# Many files in one run: median wall time of REPEAT runs.
if (( ${#many_cases[@]} > 0 )); then
  echo
  printf "%-14s %-10s %9s %8s %10s %8s %4s\n" case how "source MB" "verto s" "ms/file" "peak MiB" exit
  printf "%s\n" "------------------------------------------------------------------"
  declare -A many_wall
  for c in "${many_cases[@]}"; do
    IFS='|' read -r n how <<< "$c"
    times="" max_rss=0 worst_rc=0
    for ((i = 0; i < repeat; i++)); do
      run_many "$n" "$how"
      times+=" $seconds"
      (( rss_kb > max_rss )) && max_rss=$rss_kb
      (( rc > worst_rc )) && worst_rc=$rc
    done
    [[ $sum == failed ]] && failures=$((failures + 1))
    checks+=("many $n|$how|many plain $seed ${n}files|$(many_sum)|$sum")
    vm=$(median <<< "$times")
    many_wall[$n$how]=$vm
    awk -v label="many $n" -v how="$how" -v bytes="$(cat "$folder"/P*.BAS | wc -c)" -v v="$vm" \
        -v n="$n" -v rss="$max_rss" -v rc="$worst_rc" 'BEGIN {
      printf "%-14s %-10s %9.2f %8.3f %10.3f %8.2f %4d\n", label, how, bytes / 1e6, v, v * 1000 / n, rss / 1024, rc
    }'
  done
  if (( ${#many_list[@]} > 1 )); then
    small=${many_list[0]} large=${many_list[${#many_list[@]}-1]}
    awk -v s="${many_wall[${small}files]}" -v l="${many_wall[${large}files]}" -v a="$small" -v b="$large" 'BEGIN {
      printf "\ngrowth many files       time x%.2f for files x%g\n", (s > 0 ? l / s : 0), b / a
    }'
  fi
fi

# Output checksums against the recorded ones.
echo
echo "output checksums (${sums#$repo/}):"
for c in "${checks[@]}"; do
  IFS='|' read -r label switch key src_sum sum <<< "$c"
  name="$label $switch"
  entry=$( [[ -f $sums ]] && awk -v k="${key%% *} $switch ${key#* }" '
    !/^#/ && $1 " " $2 " " $3 " " $4 " " $5 == k { print $6, $7; exit }' "$sums" || true)
  if [[ $sum == failed ]]; then
    printf "  %-26s FAILED: verto exited with an error\n" "$name"
  elif [[ -z $entry ]]; then
    printf "  %-26s not recorded\n" "$name"
  elif [[ ${entry% *} != "$src_sum" ]]; then
    printf "  %-26s MISMATCH: the source is not the recorded one (generator changed?); re-record\n" "$name"
    failures=$((failures + 1))
  elif [[ ${entry#* } != "$sum" ]]; then
    printf "  %-26s MISMATCH: output changed\n  %-26s   recorded %s\n  %-26s   now      %s\n" "$name" "" "${entry#* }" "" "$sum"
    failures=$((failures + 1))
  else
    printf "  %-26s ok\n" "$name"
  fi
done

# Decoding a binary save against converting its text (needs the tests'
# tools in the same build).
echo
if [[ -x $build/verto_make_binary_save && -x $build/tests/verto_decode_binary_save ]]; then
  REPEAT=$repeat "$here/binary_save_bench.sh" "$build" || echo "binary save bench failed" >&2
else
  echo "binary save bench: skipped (build with the tests for verto_make_binary_save)"
fi

# Instructions of a whole run (callgrind's total Ir), run in a clean run
# directory; "-" without valgrind or when the run fails.
instructions() {
  rm -rf "$work/run" && mkdir "$work/run"
  (cd "$work/run" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
      "$@" </dev/null >/dev/null 2>"$work/cg.log") || { echo "-"; return; }
  awk '/^(summary|totals):/ { print $2; exit }' "$work/cg.out"
}

# Decoding a binary save of about 1 MB with verto --decode against converting
# the text it gives, both whole runs.
decode_ratio="-"
if [[ $callgrind != 0 && -x $build/verto_make_binary_save ]]; then
  mkdir -p "$work/decode"
  "$build/verto_make_binary_save" 1.34 "$work/decode/save.bin"
  "$verto" --decode "$work/decode/save.bin" >"$work/decode/SAVE.BAS"
  decode_ir=$(instructions "$verto" --decode "$work/decode/save.bin")
  convert_ir=$(instructions "$verto" -q -y "$work/decode/SAVE.BAS")
  if [[ $decode_ir != - && $convert_ir != - ]]; then
    decode_ratio=$(awk -v a="$decode_ir" -v b="$convert_ir" 'BEGIN { printf "%.2f", a / b }')
  fi
  echo "decode $(stat -c %s "$work/decode/save.bin") bytes of binary save: $decode_ir Ir; convert its $(stat -c %s "$work/decode/SAVE.BAS") bytes of text: $convert_ir Ir"
fi

# The speed targets: each figure against its target ("-": not measured this
# run, for instance without real programs, valgrind or the 10 MB size).
verdict() {  # value, target, comparison (le or lt)
  awk -v v="$1" -v t="$2" -v op="$3" 'BEGIN {
    if (v == "-" || v == "") { print "not measured"; exit }
    ok = op == "lt" ? v + 0 < t + 0 : v + 0 <= t + 0
    print ok ? "met" : "MISSED"
  }'
}
target_line() {  # name, value, target text, target, comparison
  local value=${2:--}
  [[ $value != - ]] && value=$(awk -v v="$value" 'BEGIN { printf "%.2f", v }')
  printf "  %-44s %8s   %-8s %s\n" "$1" "$value" "$3" "$(verdict "$value" "$4" "$5")"
}
worst_growth="-"
for g in "${growth_of[@]}"; do
  worst_growth=$(awk -v a="$worst_growth" -v b="$g" 'BEGIN { print (a == "-" || b + 0 > a + 0) ? b : a }')
done
echo
echo "targets (whole runs):"
target_line "real programs 10MB, time / sed's" "${ratio_of[real 10MBnone]:-}" "<= 0.5" 0.5 le
target_line "dense program 10MB, time / sed's" "${ratio_of[dense 10MBnone]:-}" "<= 0.5" 0.5 le
target_line "dense program 10MB /SCREEN13, time / sed's" "${ratio_of[dense 10MB/SCREEN13]:-}" "<= 0.6" 0.6 le
target_line "real programs ${slice:-?}MB, instructions a byte" "${ipb_of[real ${slice}MBnone]:-}" "<= 30" 30 le
target_line "decode ~1MB save, Ir / converting its text" "$decode_ratio" "<= 0.5" 0.5 le
target_line "peak memory of the programs, MiB" "$(awk -v k="$program_rss" 'BEGIN { printf "%.2f", k / 1024 }')" "< 16" 16 lt
target_line "growth 10->100MB, worst time / size ratio" "$worst_growth" "<= 1.15" 1.15 le
echo "  (the many-files case: 3,000 small programs in one run in under 3 s)"
if (( failures > 0 )); then
  echo "$failures case(s) failed: see above" >&2
  exit 1
fi
