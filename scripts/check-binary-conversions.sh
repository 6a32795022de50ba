#!/usr/bin/env bash
# Converts every binary save (first byte 0xFC) below a folder of fetched
# programs and checks that its output is the output of its decoded text
# plus the head line that names the form; the saves of versions VERTO does
# not read must be refused with exit status 2.
#   scripts/check-binary-conversions.sh VERTO_PROGRAM FOLDER
# Skips (exit 77) when the folder is not there. Nothing of the folder is
# kept: each file is converted in a temporary directory.
set -u
verto=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
folder=${2:-}
if [ -z "$folder" ] || [ ! -d "$folder" ]; then
  echo "no folder of binary saves: skipped"
  exit 77
fi
export VERTO=${VERTO:-$(cd "$(dirname "$0")/.." && pwd)/data}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

same=0 differ=0 failed=0 refused=0 undecoded=0
while IFS= read -r -d '' file; do
  [ "$(head -c 1 "$file" | od -An -tx1 | tr -d ' ')" = fc ] || continue
  rm -rf "$work/b" "$work/t" && mkdir "$work/b" "$work/t"
  cp "$file" "$work/b/B.BAS"
  (cd "$work/b" && "$verto" -q B.BAS >/dev/null 2>"$work/err")
  status=$?
  header=$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')
  if [ "$header" != fc0001 ] && [ "$header" != fc0201 ]; then
    if [ $status -eq 2 ]; then
      refused=$((refused + 1))
    else
      echo "NOT REFUSED ($header, exit $status) $file"
      failed=$((failed + 1))
    fi
    continue
  fi
  if [ $status -ne 0 ]; then
    echo "FAILED (exit $status) $file: $(head -n 2 "$work/err" | tr '\n' ' ')"
    failed=$((failed + 1))
    continue
  fi
  (cd "$work/b" && "$verto" --decode B.BAS >"$work/t/B.BAS" 2>"$work/err")
  undecoded=$((undecoded + $(grep -c ': warning: ' "$work/err")))
  (cd "$work/t" && "$verto" -q B.BAS >/dev/null 2>&1)
  # Lines 2 (the date) and 3 (the form) of the binary's output; line 2 of
  # the text's.
  if cmp -s <(sed '2,3d' "$work/b/B.VRT") <(sed '2d' "$work/t/B.VRT") &&
     [ "$(sed -n 3p "$work/b/B.VRT" | tr -d '\r')" = "'Decoded from a $(
       [ "$header" = fc0001 ] && echo "QuickBASIC 4.5" || echo "QuickBASIC Extended 7.1"
     ) binary save" ]; then
    same=$((same + 1))
  else
    echo "DIFFERS $file"
    differ=$((differ + 1))
  fi
done < <(find "$folder" -type f -print0)

echo "$same converted as their text, $differ differ, $failed failed, $refused refused," \
     "$undecoded undecoded lines"
[ $differ -eq 0 ] && [ $failed -eq 0 ]
