#!/usr/bin/env bash
# Writes the files of the conformance sample that the project makes itself
# (own_fixtures.txt lists them) into CASES, a copy of sample/cases that a
# run uses; the copy kept in the project holds none of them.
#   make_own_fixtures.sh CASES
set -eu
cases=$1
# A file that begins with the byte FC of a binary save and then holds only
# text: verto refuses it unread.
printf '\374~~VERTO refusal fixture: the first byte of a binary save, then text\r\n' \
  >"$cases/binary-refused/BIN.BAS"
