#!/usr/bin/env python3
"""Concatenates real QuickBASIC programs into one source of a given size.

Walks the given folders in sorted order, takes every .BAS file that is a
text program (not a binary save, first byte 252, and no NUL byte in its
first 4,096 bytes), ends each with CR LF, and repeats the list until the
size is reached; the result is cut at the last line end within the size.
The programs are test data: the script writes them to --out only.

  make_real_program.py --size-mb 10 --out REAL10.BAS /work/repos
"""
import argparse
import itertools
import os
import sys


def programs(roots):
    found = []
    for root in roots:
        for folder, dirs, files in os.walk(root):
            dirs[:] = sorted(d for d in dirs if not d.startswith('.'))
            for name in sorted(files):
                if name.lower().endswith('.bas'):
                    found.append(os.path.join(folder, name))
    texts = []
    for path in found:
        with open(path, 'rb') as f:
            data = f.read()
        if not data or data[0] == 252 or b'\0' in data[:4096]:
            continue
        if not data.endswith(b'\n'):
            data += b'\r\n'
        texts.append(data)
    return texts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--size-mb', type=float, required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('roots', nargs='+')
    args = parser.parse_args()
    texts = programs(args.roots)
    if not texts:
        sys.exit('make_real_program.py: no text programs under ' + ' '.join(args.roots))
    size = int(args.size_mb * 1e6)
    with open(args.out, 'wb') as out:
        written = 0
        # The programs in turn, each cut at its last line end within the
        # room left, until the room is filled or a cut leaves nothing.
        for data in itertools.cycle(texts):
            if written + len(data) > size:
                data = data[:data.rfind(b'\n', 0, size - written) + 1]
            out.write(data)
            written += len(data)
            if written >= size or not data:
                break


if __name__ == '__main__':
    main()
