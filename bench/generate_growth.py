#!/usr/bin/env python3
"""Writes the sources of the growth cases: inputs whose cost once grew faster
than their size.

  --shape literal --size-mb N   one PRINT of a string literal of N MB
  --shape string-names --names N
                                N names declared as strings (DIM Sk AS
                                STRING, S0 to SN-1), then each used once
                                through SADD, which looks it up

Lines end with CR LF; the output depends only on the arguments.
"""
import argparse
import string


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--shape', choices=['literal', 'string-names'], required=True)
    parser.add_argument('--size-mb', type=float, default=1)
    parser.add_argument('--names', type=int, default=16000)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    with open(args.out, 'w', newline='') as out:
        if args.shape == 'literal':
            n = int(args.size_mb * 1e6)
            letters = string.ascii_lowercase * (n // 26 + 1)
            out.write('PRINT "' + letters[:n] + '"\r\n')
        else:
            for k in range(args.names):
                out.write('DIM S%d AS STRING\r\n' % k)
            for k in range(args.names):
                out.write('P& = SADD(S%d)\r\n' % k)


if __name__ == '__main__':
    main()
