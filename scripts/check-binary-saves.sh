#!/usr/bin/env bash
# Checks the binary save decoder on a folder of fetched QuickBASIC programs
# (the repositories HiTechCharles/QBasic_AppsGames as apps/, cobol5/qbasic-1
# as qbasic-1/, InsaneJetman/classic-qbasic at tag QB_4.5 as classic-qb45/,
# and any other binary saves anywhere below the folder):
#   - every 4.5 and 7.1 binary save decodes with no undecoded line;
#   - other versions are refused;
#   - REMLINE and QBSUBFUN equal their text partners byte for byte (CR LF),
#     SORTDEMO differs only in lines 72, 225 and 706, which it stores so;
#   - every decoded text converts with verto.
#   scripts/check-binary-saves.sh FOLDER [BUILD_DIR]
# Skips (exit 77) when FOLDER is missing. The files are other people's code:
# nothing from them is kept.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-}
build=${2:-$here/build}
if [[ -z $folder || ! -d $folder ]]; then
  echo "check-binary-saves: no folder of fetched files${folder:+ at $folder}; skipped"
  exit 77
fi
decode=$build/tests/verto_decode_binary_save
verto=$build/verto
for tool in "$decode" "$verto"; do
  [[ -x $tool ]] || { echo "check-binary-saves: build $tool first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# The pairs: the decoded binary against its text partner with CR LF ends.
pair() {
  local binary=$folder/$1 text=$folder/$2 allowed=$3
  if [[ ! -f $binary || ! -f $text ]]; then
    echo "pair $1: missing; skipped"
    return
  fi
  "$decode" "$binary" >"$work/decoded" || { echo "pair $1: decoding failed"; status=1; return; }
  sed 's/\r*$/\r/' "$text" >"$work/text"
  local differing
  differing=$(diff "$work/decoded" "$work/text" | grep -E '^[0-9]' | tr '\n' ' ' | sed 's/ $//')
  if [[ $differing == "$allowed" ]]; then
    echo "pair $1: ${allowed:-identical}${allowed:+ differ, as stored}"
  else
    echo "pair $1: FAILED, differing lines: ${differing:-none} (expected: ${allowed:-none})"
    status=1
  fi
}
pair apps/DEV/REMLINE.BAS classic-qb45/REMLINE.BAS ""
pair apps/DEV/QBSUBFUN.BAS qbasic-1/Utils/QBSUBFUN/QBSUBFUN.BAS ""
pair apps/DEV/SORTDEMO.BAS classic-qb45/SORTDEMO.BAS "72c72 225c225 706c706"

# Every binary save below the folder.
readable=0 refused=0 converted=0 n=0
while IFS= read -r -d '' file; do
  magic=$(head -c 3 "$file" | od -An -tx1 | tr -d ' \n')
  [[ ${magic:0:2} == fc ]] || continue
  n=$((n + 1))
  case $magic in
    fc0001 | fc0201)
      if "$decode" "$file" >"$work/P$n.BAS" 2>"$work/err"; then
        readable=$((readable + 1))
        if (cd "$work" && "$verto" -q -y "P$n.BAS" >/dev/null 2>"$work/err"); then
          converted=$((converted + 1))
        else
          echo "$file: the decoded text does not convert: $(head -1 "$work/err")"
          status=1
        fi
      else
        echo "$file: $(head -3 "$work/err")"
        status=1
      fi
      rm -f "$work/P$n.BAS" "$work/P$n.VRT"
      ;;
    *)
      if "$decode" "$file" >/dev/null 2>"$work/err"; then
        echo "$file: version $magic was decoded, not refused"
        status=1
      else
        refused=$((refused + 1))
      fi
      ;;
  esac
done < <(find "$folder" -type f -iname '*.bas' -print0)
echo "binary saves: $n; decoded cleanly: $readable; converted: $converted; other versions refused: $refused"
exit $status
