#!/usr/bin/env bash
# Runs the project's conformance sample (sample/ beside this script) against
# a built verto: the hand-made cases one by one and the generated programs as
# one group.
# Cases named in expected_failures.txt must fail; any other case must pass,
# so the list is kept exact as the converter grows.
set -u
verto=$1
here=$(cd "$(dirname "$0")" && pwd)
sample=$here/sample
expected="$here/expected_failures.txt"
listed() { grep -qx "$1" "$expected" 2>/dev/null; }

status=0
report=$(mktemp)
# The hand-made cases run from a copy that gets the files the project
# makes itself.
cases=$(mktemp -d)
trap 'rm -f "$report" "$report".*; rm -rf "$cases"' EXIT
cp -R "$sample/cases/." "$cases"
bash "$here/make_own_fixtures.sh" "$cases"
names=()
for d in "$cases"/*/; do names+=("$(basename "$d")"); done
CASEDIR="$cases" "$sample/run.sh" "$verto" >"$report" 2>&1
failed=" $(sed -n 's/^failed: //p' "$report") "
for name in "${names[@]}"; do
  if [[ "$failed" == *" $name "* ]]; then
    if ! listed "$name"; then
      echo "FAIL $name"
      status=1
    fi
  elif listed "$name"; then
    echo "UNEXPECTED PASS $name: take it off expected_failures.txt"
    status=1
  fi
done
[ $status -ne 0 ] && cat "$report"
tail -n 1 "$report"

# The generated cases run in shards side by side; each shard's report is
# kept and their counts are added up into one closing line.
shards=${CONFORMANCE_JOBS:-$(nproc)}
gen=()
for d in "$sample"/generated/*/; do gen+=("$(basename "$d")"); done
pids=()
for ((s = 0; s < shards; s++)); do
  part=()
  for ((i = s; i < ${#gen[@]}; i += shards)); do part+=("${gen[i]}"); done
  [ ${#part[@]} -eq 0 ] && continue
  CASES="${part[*]}" CASEDIR="$sample/generated" "$sample/run.sh" "$verto" \
    >"$report.$s" 2>&1 &
  pids+=($!)
done
generated=0
for pid in "${pids[@]}"; do wait "$pid" || generated=1; done
passed=0
nfailed=0
: >"$report"
for ((s = 0; s < shards; s++)); do
  [ -f "$report.$s" ] || continue
  counts=$(tail -n 1 "$report.$s")
  passed=$((passed + $(sed -n 's/^\([0-9]*\) passed.*/\1/p' <<<"$counts")))
  nfailed=$((nfailed + $(sed -n 's/.* \([0-9]*\) failed$/\1/p' <<<"$counts")))
  sed '$d' "$report.$s" >>"$report"
  rm -f "$report.$s"
done
echo "$passed passed, $nfailed failed"
if [ $generated -ne 0 ] && ! listed generated; then
  grep -E '^(FAIL|  )' "$report" | head -n 200
  status=1
elif [ $generated -eq 0 ] && listed generated; then
  echo "UNEXPECTED PASS generated: take it off expected_failures.txt"
  status=1
fi
exit $status
