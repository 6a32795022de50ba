#!/usr/bin/env python3
"""Counts the source lines that the converter changed.

    changed_lines.py SOURCE.BAS OUTPUT.VRT

A source line counts as unchanged when it appears as it is, in order, in the
output (the lines are aligned with difflib, so lines the converter adds, such
as its header, notes and split statements, do not shift the rest). Blank
lines are written back as a line holding one blank, so they count as
changed; they are also reported on their own.
"""

import difflib
import sys


def lines(path):
    data = open(path, "rb").read()
    if data.endswith(b"\r\n"):
        data = data[:-2]
    return data.split(b"\r\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1].strip())
    src, out = lines(sys.argv[1]), lines(sys.argv[2])
    changed = blank = 0
    kept = [False] * len(src)
    matcher = difflib.SequenceMatcher(None, src, out, autojunk=False)
    for block in matcher.get_matching_blocks():
        for i in range(block.a, block.a + block.size):
            kept[i] = True
    for line, k in zip(src, kept):
        if not k:
            changed += 1
            if not line.strip():
                blank += 1
    n = len(src)
    print("source lines {}, output lines {}".format(n, len(out)))
    print("changed {} ({:.1%}, 1 in {:.2f}), of which blank {} ({:.1%} of the changed)".format(
        changed, changed / n, n / changed if changed else 0, blank, blank / changed if changed else 0))


if __name__ == "__main__":
    main()
