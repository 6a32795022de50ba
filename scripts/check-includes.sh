#!/usr/bin/env bash
# Converts each folder of fetched programs with `verto --includes -r` and
# checks the includes of the converted project: every include that exists
# in the folder's tree is found, and every $INCLUDE line of every output
# names a converted file (as DOS finds it: letter case ignored, "\" between
# the parts).
#   scripts/check-includes.sh FOLDER...
# VERTO_PROGRAM names the verto to run (default: build/verto of this tree).
# Nothing is written into the folders: the outputs go to a temporary folder.
# Exit status 1 when a check fails, 77 when no folder is there.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
verto=${VERTO_PROGRAM:-$here/build/verto}
export VERTO=${VERTO:-$here/data}
[ $# -gt 0 ] || { echo "usage: scripts/check-includes.sh FOLDER..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=77
for folder in "$@"; do
  if [ ! -d "$folder" ]; then
    echo "$folder: no such folder: skipped"
    continue
  fi
  [ $status -eq 77 ] && status=0
  rm -rf "$work/out" && mkdir "$work/out"
  "$verto" --includes -r -y -q -- "$folder" TO "$work/out" >"$work/stdout" 2>"$work/stderr"
  echo "$folder: verto exit $?"
  python3 - "$folder" "$work/out" "$work/stderr" <<'PY' || status=1
import os, re, sys

folder, out, errors = sys.argv[1], sys.argv[2], sys.argv[3]

def names_below(root):
    names = set()
    for top, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith('.')]
        names.update(f.upper() for f in files)
    return names

def find_dos(start, name):
    # The file a DOS path names from `start`, letter case ignored.
    path = start
    parts = [p for p in name.replace('\\', '/').split('/') if p not in ('', '.')]
    for i, part in enumerate(parts):
        if part == '..':
            path = os.path.dirname(path)
            continue
        try:
            entries = os.listdir(path)
        except OSError:
            return None
        match = [e for e in entries if e.upper() == part.upper()]
        if not match:
            return None
        path = os.path.join(path, match[0])
    return path if os.path.isfile(path) else None

in_tree = names_below(folder)
missing_absent = missing_present = 0
for line in open(errors, encoding='utf-8', errors='replace'):
    m = re.search(r'warning: include file (.*) not found in ', line)
    if not m:
        continue
    base = re.split(r'[\\/:]', m.group(1))[-1].upper()
    if base in in_tree:
        missing_present += 1
        print('  NOT FOUND, though in the tree: ' + line.strip())
    else:
        missing_absent += 1

library = re.compile(r'\\SCREEN13\\SCREEN13\.(bi|BI)"')
include = re.compile(r'^\s*\$INCLUDE\s*"([^"]*)"')
outputs = lines = converted = unconverted = 0
for top, dirs, files in os.walk(out):
    for f in files:
        outputs += 1
        path = os.path.join(top, f)
        for text in open(path, encoding='latin-1'):
            m = include.match(text)
            if not m or library.search(text):
                continue
            lines += 1
            if find_dos(top, m.group(1)):
                converted += 1
            else:
                base = re.split(r'[\\/:]', m.group(1))[-1].upper()
                if base in in_tree:
                    unconverted += 1
                    print('  LINE NAMES NO CONVERTED FILE: %s: %s' % (os.path.relpath(path, out), text.strip()))
print('  %d outputs; %d $INCLUDE lines: %d name a converted file, %d name no converted file; '
      'includes not found: %d absent from the tree, %d in it'
      % (outputs, lines, converted, unconverted, missing_absent, missing_present))
sys.exit(1 if unconverted or missing_present else 0)
PY
done
exit $status
