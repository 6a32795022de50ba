#!/usr/bin/env bash
# Checks that the project's copy of the conformance sample (sample/ beside
# this script) is the shared sample: the same files and folders, byte for
# byte. A change to the shared sample shows here until the copy is taken
# again:
#   rm -rf tests/conformance/sample && cp -R SHARED tests/conformance/sample &&
#     chmod -R u+w tests/conformance/sample
#   check_shared_sample.sh SHARED
set -u
shared=$1
copy=$(cd "$(dirname "$0")" && pwd)/sample
if [ ! -d "$shared" ]; then
  # The test is registered only when the shared sample was there at
  # configure time; it has gone since.
  echo "no shared conformance sample at $shared: nothing to compare"
  exit 0
fi
if diff -r --no-dereference "$shared" "$copy"; then
  echo "tests/conformance/sample is the shared sample ($(find "$copy" -type f | wc -l) files)"
  exit 0
fi
echo "tests/conformance/sample differs from $shared (above): take the copy again:"
echo "  rm -rf tests/conformance/sample && cp -R $shared tests/conformance/sample && chmod -R u+w tests/conformance/sample"
exit 1
