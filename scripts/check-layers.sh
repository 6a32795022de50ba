#!/usr/bin/env bash
# Fails when a file of src/ or tools/ includes a folder that its layer may
# not use. The layers, from the ground up:
#   1 platform      files, console, clock, processes
#   2 core          text, tokens, arguments, name tables, errors, the conversion state
#   3 declarations  the declared names (the other families may use them)
#   3 statements, calls, graphics   the other rewrite families
#   4 convert       statement processing and the dispatcher
#   5 reader, output   a line in, tokens and output lines out
#   5 qbsave        QuickBASIC's binary saves decoded into text lines
#   6 run           the run: command line, files, console, the driver
#   7 tools         the verto command
# A folder includes only folders below it, and only run and tools reach the
# platform. This table is the one place that says so. Only the platform
# layer may test which operating system it is built for.
set -u
cd "$(dirname "$0")/.."

declare -A may=(
  [platform]=""
  [core]=""
  [declarations]="core"
  [statements]="core declarations"
  [calls]="core declarations"
  [graphics]="core declarations"
  [convert]="core declarations statements calls graphics"
  [reader]="core convert"
  [output]="core"
  [qbsave]="core"
  [run]="platform core reader output qbsave"
  [tools]="platform core run"
)

# The sources, found on disk so that the check needs no git; a list that
# comes out empty is a failure, not a pass.
mapfile -t sources < <(find src tools -type f \( -name '*.h' -o -name '*.cc' \) | LC_ALL=C sort)
if [[ ${#sources[@]} -eq 0 ]]; then
  echo "layers: no sources found under src/ or tools/"
  exit 1
fi

status=0
while IFS= read -r file; do
  case "$file" in
    tools/*) folder=tools ;;
    src/*) folder=${file#src/}; folder=${folder%%/*} ;;
  esac
  if [[ -z ${may[$folder]+set} ]]; then
    echo "$file: the folder $folder has no layer in scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS=: read -r line included; do
    target=${included%%/*}
    [[ $target == "$folder" ]] && continue
    if [[ " ${may[$folder]} " != *" $target "* ]]; then
      echo "$file:$line: $folder may not include $included"
      status=1
    fi
  done < <(grep -n -o -E '^#include "[a-z_]+/[^"]+"' "$file" | sed -E 's/#include "([^"]+)"/\1/')
done < <(printf '%s\n' "${sources[@]}")

# Only the platform layer knows the operating system: no test of a
# system's macros anywhere else.
while IFS=: read -r file line _; do
  echo "$file:$line: only src/platform/ may test the operating system"
  status=1
done < <(printf '%s\n' "${sources[@]}" |
           grep -v '^src/platform/' |
           xargs grep -n -E '^\s*#\s*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__MINGW|_MSC_VER|__linux__|__APPLE__|__unix__)' || true)

if [[ $status -eq 0 ]]; then echo "layers: every include goes down"; fi
exit $status
