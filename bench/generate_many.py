#!/usr/bin/env python3
"""Writes many small plain programs into one folder, for the benchmark of
runs with many sources.

    generate_many.py --files 3000 --seed 1 --out FOLDER

Program N is P0000N.BAS, the plain program of generate_program.py made from
seed --seed + N - 1 at --size-kb (it ends at the end of the paragraph that
reaches the size, so the files come out somewhat larger).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_program import PlainProgram  # noqa: E402


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--files", type=int, required=True)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--size-kb", type=float, default=2)
    p.add_argument("--out", required=True, help="the folder, made when missing")
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for n in range(1, a.files + 1):
        with open(os.path.join(a.out, "P%05d.BAS" % n), "wb") as out:
            PlainProgram(a.seed + n - 1, int(a.size_kb * 1000), out).run()


if __name__ == "__main__":
    main()
