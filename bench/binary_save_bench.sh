#!/usr/bin/env bash
# Decoding a binary save against converting the text it gives. Builds a
# large QuickBASIC 4.5 binary save with the tests' builder
# (verto_make_binary_save), times decoding it (verto_decode_binary_save
# --time, in process, so start-up is not counted) and converting the
# decoded text with verto (the whole run), and prints both and their ratio;
# with valgrind, also the instructions per byte of decoded text of each on a
# 1 MB save.
#   bench/binary_save_bench.sh [BUILD_DIR]     (default: <repo>/build)
# Environment: BINARY_MB (default 10), REPEAT (default 5), CALLGRIND (0: off).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
make=$build/verto_make_binary_save decode=$build/tests/verto_decode_binary_save verto=$build/verto
for tool in "$make" "$decode" "$verto"; do
  [[ -x $tool ]] || { echo "binary save bench: no $tool; build with the tests first" >&2; exit 2; }
done
mb=${BINARY_MB:-10}
repeat=${REPEAT:-5}
export VERTO="${TABLES_DIR:-$repo/data}"
work=$(mktemp -d "${TMPDIR:-/tmp}/verto-binary-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.4f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$make" "$mb" "$work/big.bin"
"$decode" "$work/big.bin" >"$work/BIG.BAS"
decode_times="" convert_times=""
for ((i = 0; i < repeat; i++)); do
  decode_times+="$("$decode" --time 1 "$work/big.bin")"$'\n'
  rm -f "$work/BIG.VRT"
  t0=$(date +%s%N)
  (cd "$work" && "$verto" -q -y BIG.BAS >/dev/null)
  t1=$(date +%s%N)
  convert_times+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')"$'\n'
done
d=$(grep . <<<"$decode_times" | median)
c=$(grep . <<<"$convert_times" | median)
bin_mb=$(awk -v b="$(stat -c %s "$work/big.bin")" 'BEGIN { printf "%.2f", b / 1e6 }')
text_mb=$(awk -v b="$(stat -c %s "$work/BIG.BAS")" 'BEGIN { printf "%.2f", b / 1e6 }')
echo "binary save: $bin_mb MB, decoded text $text_mb MB; median of $repeat runs"
printf "  decode  %8.3f s  %6.1f MB/s of text\n" "$d" "$(awk -v t="$text_mb" -v s="$d" 'BEGIN { print t / s }')"
printf "  convert %8.3f s  %6.1f MB/s of text\n" "$c" "$(awk -v t="$text_mb" -v s="$c" 'BEGIN { print t / s }')"
printf "  decode / convert: %.2f (time; the decoder in process, the conversion a whole run)\n" "$(awk -v a="$d" -v b="$c" 'BEGIN { print a / b }')"
if [[ ${CALLGRIND:-1} != 0 ]] && command -v valgrind >/dev/null; then
  "$make" 1 "$work/small.bin"
  "$decode" "$work/small.bin" >"$work/SMALL.BAS"
  bytes=$(stat -c %s "$work/SMALL.BAS")
  ir() { valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>"$work/cg.log";
         awk -v b="$bytes" '/^(summary|totals):/ { printf "%.1f", $2 / b; exit }' "$work/cg.out"; }
  di=$(ir "$decode" --time 1 "$work/small.bin")
  ci=$(cd "$work" && ir "$verto" -q -y SMALL.BAS)
  echo "  instructions per byte of text (1 MB save): decode $di, convert $ci"
fi
