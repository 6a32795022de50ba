#!/usr/bin/env bash
# Checks that the project's copy of the conformance sample (sample/ beside
# this script) is the shared sample: the same files and folders, byte for
# byte, but for the files own_fixtures.txt lists, which the copy leaves out
# (the project makes them itself when it runs the sample). A change to the
# shared sample shows here until the copy is taken again (and the listed
# files left out):
#   rm -rf tests/conformance/sample && cp -R SHARED tests/conformance/sample &&
#     chmod -R u+w tests/conformance/sample &&
#     (cd tests/conformance/sample && rm -f $(sed '/^#/d' ../own_fixtures.txt))
#   check_shared_sample.sh SHARED
set -u
shared=$1
here=$(cd "$(dirname "$0")" && pwd)
copy=$here/sample
if [ ! -d "$shared" ]; then
  # The test is registered only when the shared sample was there at
  # configure time; it has gone since.
  echo "no shared conformance sample at $shared: nothing to compare"
  exit 0
fi
own=()
while IFS= read -r path; do
  [[ -z $path || $path == \#* ]] && continue
  own+=("$path")
done <"$here/own_fixtures.txt"
# diff names every difference on a line of its own; the listed files are
# expected to be only in the shared sample.
differences=$(diff -rq --no-dereference "$shared" "$copy")
for path in "${own[@]}"; do
  differences=$(grep -vxF "Only in $shared/$(dirname "$path"): $(basename "$path")" <<<"$differences")
done
if [ -z "$differences" ]; then
  echo "tests/conformance/sample is the shared sample ($(find "$copy" -type f | wc -l) files;" \
    "${#own[@]} more the project makes itself)"
  exit 0
fi
echo "$differences"
echo "tests/conformance/sample differs from $shared (above): take the copy again:"
echo "  rm -rf tests/conformance/sample && cp -R $shared tests/conformance/sample && chmod -R u+w tests/conformance/sample"
echo "and leave out the files that tests/conformance/own_fixtures.txt lists."
exit 1
