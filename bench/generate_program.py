#!/usr/bin/env python3
"""Writes a large QuickBASIC program for benchmarking the converter.

The program is a run of modules, one after another, each with its own head
(comments, DEFtype, DECLARE, TYPE blocks, COMMON SHARED, DIM SHARED, CONST),
module-level code with GOSUB routines and DATA, and a series of SUB and
FUNCTION procedures. Ordinary code (assignments, loops, SELECT CASE, IF
blocks, PRINT, string functions, comments, blank lines) makes up most of it;
every construct the converter rewrites is mixed in at a realistic rate,
together with screen-13 graphics sections, lines longer than 240 characters
and continuation lines.

With --kind plain it writes ordinary code instead, where the converter's
rewrites are as rare as in real programs (about one line in six changes,
most of them blank lines).

The output is the same for the same kind, seed and size. Lines end with
CR LF.

    generate_program.py --size-mb 10 --seed 1 --out BIG10.BAS
    generate_program.py --kind plain --size-mb 10 --seed 1 --out PLAIN10.BAS
    generate_program.py --pathological regs --out PATH.BAS
    generate_program.py --pathological notes --size-mb 30 --out NOTES.BAS
"""

import argparse
import random
import sys

MB = 1_000_000

# Names that PowerBASIC reserves and QuickBASIC programs use as variables;
# all of them are in the shipped data/pbonly.dat (or pbonlyfl.dat for the
# ones ending in "$"), so the converter appends "249" to each.
RESERVED_NAMES = [
    "max", "min", "incr", "decr", "round", "scan", "frac", "ceil", "bits",
    "byte", "word", "dword", "quad", "text", "flush", "sort", "tally",
    "shift", "rotate", "verify", "replace", "array", "ascii", "delay",
    "ptr", "flex", "map", "toggle", "stuff", "quiet",
]
RESERVED_STRING_NAMES = ["extract$", "remove$", "repeat$", "using$", "bin$"]

# Names the screen-13 library uses; inside a screen-13 section they clash too.
SCREEN13_NAMES = ["foreground", "background", "lprx", "lpry"]

INT_NAMES = [
    "i", "j", "k", "n", "row", "col", "idx", "total", "points", "lives",
    "level", "page", "attr", "keyCode", "wide", "high", "x", "y", "dx", "dy",
    "posX", "posY", "hits", "tries", "slot", "item", "cnt", "first", "last",
    "depth", "speed", "delta", "frame", "ticks", "bonus", "cost", "qty",
    "unit", "rec", "fileNum", "errCode", "choice", "answer", "offset",
]
LONG_NAMES = ["total&", "bytes&", "fileLen&", "ticks&", "addr&", "sum&", "acc&"]
SINGLE_NAMES = ["price!", "rate!", "ratio!", "angle!", "scale!", "avg!"]
DOUBLE_NAMES = ["balance#", "amount#", "interest#", "dist#"]
STRING_NAMES = [
    "a$", "b$", "msg$", "name$", "line$", "buf$", "title$", "fileName$",
    "key$", "word$", "part$", "rec$", "reply$", "path$", "cmd$", "tmp$",
    "head$", "tail$", "label$", "field$",
]
# Under DEFSTR S these are strings without a suffix.
DEFSTR_NAMES = ["sTitle", "sBuf", "sLine", "sName", "sMsg"]
ARRAY_NAMES = ["board", "grid", "scores", "stack", "table", "cells", "hist", "queue"]
STRING_ARRAYS = ["names$", "items$", "lines$", "menu$", "words$"]

VERBS = [
    "Draw", "Update", "Show", "Load", "Save", "Print", "Read", "Check",
    "Init", "Clear", "Move", "Sort", "Parse", "Build", "Scan", "Reset",
    "Open", "Close", "Find", "Copy", "Fill", "Paint", "Write", "Get",
]
NOUNS = [
    "Board", "Menu", "Panel", "Score", "Player", "Screen", "Window", "Status",
    "Record", "Table", "Buffer", "Header", "Footer", "Cursor", "Sprite",
    "Grid", "List", "Help", "Config", "Index", "Report", "Page", "Dialog",
]
WORDS = (
    "the quick brown fox jumps over lazy dog while program reads each record "
    "from file and writes totals to screen then waits for key press before "
    "returning to main menu where user can choose next option or quit game "
    "press any key to continue enter your name score level lives bonus time "
    "error cannot open file disk full retry abort ignore printer not ready"
).split()
PRINT_TEXTS = [
    "Score: ", "Level: ", "Press any key: ", "Name: ", "Don't quit now!",
    "Error: can't open file: ", "It's over: ", "Time: 12:30", "Player's turn",
    "File: ", " -- done", "Enter choice (1-5): ", "Can't find: ", "Ratio 3:2",
    "Total: ", "Bye!", "REM isn't a comment here", "Path C:\\DATA\\", "O'Brien",
]
INT_FUNCS = ["ABS({})", "INT({})", "SGN({})", "CINT({})", "FIX({})"]


def q(text):
    return '"' + text + '"'


class Program:
    def __init__(self, seed, size, out):
        self.r = random.Random(seed)
        self.size = size
        self.out = out
        self.written = 0
        self.pending = []
        self.indent_unit = "  "
        self.level = 0
        self.label_no = 0
        self.line_no = 0
        self.module_no = 0
        self.procs = []
        self.defstr = False
        self.loop_vars = []

    # ---- output -------------------------------------------------------
    def emit(self, text=""):
        if text:
            line = self.indent_unit * self.level + text
        else:
            line = self.r.choice(["", "", "", "   "]) if self.r.random() < 0.2 else ""
        self.pending.append(line)
        self.written += len(line) + 2
        if len(self.pending) >= 4096:
            self.flush()

    def emit_raw(self, line):
        self.pending.append(line)
        self.written += len(line) + 2
        if len(self.pending) >= 4096:
            self.flush()

    def flush(self):
        if self.pending:
            self.out.write(("\r\n".join(self.pending) + "\r\n").encode("latin-1"))
            self.pending = []

    # ---- names and expressions ------------------------------------------
    def c(self, seq):
        return self.r.choice(seq)

    def num(self):
        r = self.r.random()
        if r < 0.6:
            return str(self.r.randint(0, 99))
        if r < 0.8:
            return str(self.r.randint(100, 32000))
        if r < 0.9:
            return "&H" + format(self.r.randint(0, 0xFFFF), "X")
        return str(self.r.randint(1, 999)) + "." + str(self.r.randint(0, 99))

    def ivar(self):
        r = self.r.random()
        if r < 0.06:
            return self.c(RESERVED_NAMES)
        if r < 0.15:
            return self.c(ARRAY_NAMES) + "(" + self.c(["i", "j", "k", "idx", "n"]) + ")"
        if r < 0.25:
            return self.c(INT_NAMES) + "%"
        return self.c(INT_NAMES)

    def svar(self):
        r = self.r.random()
        if self.defstr and r < 0.15:
            return self.c(DEFSTR_NAMES)
        if r < 0.25:
            return self.c(STRING_ARRAYS) + "(" + self.c(["i", "j", "k"]) + ")"
        if r < 0.28:
            return self.c(RESERVED_STRING_NAMES)
        return self.c(STRING_NAMES)

    def term(self):
        r = self.r.random()
        if r < 0.45:
            return self.ivar()
        if r < 0.75:
            return self.num()
        if r < 0.85:
            return self.c(INT_FUNCS).format(self.expr(1))
        if r < 0.93:
            return self.c(["LEN({})", "VAL({})", "ASC({})", "INSTR({}, \":\")"]).format(self.svar())
        return "(" + self.expr(2) + ")"

    def expr(self, n=None):
        if n is None:
            n = self.r.choice([1, 1, 2, 2, 3, 4])
        parts = [self.term()]
        for _ in range(n - 1):
            parts.append(self.c(["+", "-", "*", "\\", "+", "-", "MOD"]))
            parts.append(self.term())
        return " ".join(parts)

    def sexpr(self):
        r = self.r.random()
        if r < 0.25:
            return self.svar()
        if r < 0.4:
            return q(self.c(PRINT_TEXTS))
        if r < 0.55:
            return "LEFT$({}, {})".format(self.svar(), self.r.randint(1, 12))
        if r < 0.65:
            return "MID$({}, {}, {})".format(self.svar(), self.ivar(), self.r.randint(1, 8))
        if r < 0.72:
            return "RIGHT$({}, {})".format(self.svar(), self.r.randint(1, 8))
        if r < 0.8:
            return self.c(["UCASE$({})", "LCASE$({})", "LTRIM$({})", "RTRIM$({})"]).format(self.svar())
        if r < 0.87:
            return "STR$({})".format(self.expr(2))
        if r < 0.92:
            return "CHR$({})".format(self.r.randint(32, 126))
        if r < 0.96:
            return "STRING$({}, {})".format(self.r.randint(1, 40), q(self.c("-=*#")))
        return "{} + {}".format(self.svar(), q(self.c(PRINT_TEXTS)))

    def cond(self):
        r = self.r.random()
        if r < 0.5:
            return "{} {} {}".format(self.ivar(), self.c(["=", "<", ">", "<=", ">=", "<>"]), self.term())
        if r < 0.65:
            return "{} = {}".format(self.svar(), q(self.c(["Y", "N", "Q", "", "yes"])))
        if r < 0.8:
            return "NOT " + self.c(["done", "found", "EOF(1)", "ok%", "(x > 5)"])
        return "{} > {} AND {} < {}".format(self.ivar(), self.num(), self.ivar(), self.num())

    def words(self, n):
        return " ".join(self.c(WORDS) for _ in range(n))

    # ---- ordinary statements --------------------------------------------
    def assign(self):
        r = self.r.random()
        if r < 0.45:
            self.emit("{} = {}".format(self.ivar(), self.expr()))
        elif r < 0.6:
            self.emit("{} = {}".format(self.c(LONG_NAMES + SINGLE_NAMES + DOUBLE_NAMES), self.expr()))
        elif r < 0.95:
            self.emit("{} = {}".format(self.svar(), self.sexpr()))
        else:
            v = self.c(INT_NAMES)
            self.emit("{} = {} + 1: {} = {} * 2".format(v, v, self.c(INT_NAMES), self.term()))

    def print_stmt(self):
        r = self.r.random()
        if r < 0.1:
            self.emit("PRINT")
        elif r < 0.5:
            self.emit("PRINT {}; {}".format(q(self.c(PRINT_TEXTS)), self.ivar()))
        elif r < 0.7:
            self.emit("PRINT {}; {}; {}".format(q(self.c(PRINT_TEXTS)), self.svar(), q(self.c(PRINT_TEXTS))))
        elif r < 0.8:
            self.emit("LOCATE {}, {}: PRINT {};".format(self.r.randint(1, 25), self.r.randint(1, 80), self.sexpr()))
        elif r < 0.9:
            self.emit("PRINT #{}, {}; {}".format(self.r.randint(1, 3), self.svar(), q(",")))
        else:
            self.emit("PRINT USING {}; {}".format(q("###,###.##"), self.c(SINGLE_NAMES + DOUBLE_NAMES)))

    def comment(self):
        r = self.r.random()
        if r < 0.55:
            self.emit("' " + self.words(self.r.randint(2, 9)))
        elif r < 0.75:
            self.emit("REM " + self.words(self.r.randint(2, 7)))
        else:
            self.emit("{} = {}   ' {}".format(self.ivar(), self.expr(2), self.words(self.r.randint(2, 6))))

    def call_proc(self):
        if not self.procs:
            self.assign()
            return
        name, params = self.c(self.procs)
        args = ", ".join(self.svar() if p.endswith("$") else self.term() for p in params)
        if self.r.random() < 0.5:
            self.emit("CALL {}({})".format(name, args) if args else "CALL " + name)
        else:
            self.emit((name + " " + args).rstrip())

    def file_io(self):
        n = self.r.randint(1, 3)
        self.emit("OPEN {} FOR {} AS #{}".format(self.c(STRING_NAMES), self.c(["INPUT", "OUTPUT", "APPEND"]), n))
        self.level += 1
        self.emit("DO WHILE NOT EOF({})".format(n))
        self.level += 1
        self.emit("LINE INPUT #{}, {}".format(n, self.c(STRING_NAMES)))
        self.emit("{} = {} + 1".format("cnt", "cnt"))
        self.level -= 1
        self.emit("LOOP")
        self.level -= 1
        self.emit("CLOSE #{}".format(n))

    def for_loop(self, depth):
        free = [v for v in ["i", "j", "k", "n", "row", "col"] if v not in self.loop_vars]
        v = self.c(free)
        self.loop_vars.append(v)
        step = " STEP {}".format(self.c(["2", "-1", "5"])) if self.r.random() < 0.15 else ""
        self.emit("FOR {} = {} TO {}{}".format(v, self.r.randint(0, 1), self.c([self.num(), "n", "UBOUND(board)", "LEN(a$)"]), step))
        self.level += 1
        self.body(depth + 1, self.r.randint(1, 5))
        self.level -= 1
        self.emit("NEXT" + (" " + v if self.r.random() < 0.7 else ""))
        self.loop_vars.pop()

    def if_block(self, depth):
        r = self.r.random()
        if r < 0.35:
            then = self.c([
                "{} = {}".format(self.ivar(), self.expr(2)),
                "PRINT {}".format(q(self.c(PRINT_TEXTS))),
                "EXIT FOR" if self.loop_vars else "BEEP",
                "{} = {} ELSE {} = {}".format(self.c(RESERVED_NAMES), self.ivar(), self.ivar(), self.num()),
                "CLS 2",
                "CLS 1 ELSE CLS 2",
            ])
            self.emit("IF {} THEN {}".format(self.cond(), then))
            return
        self.emit("IF {} THEN".format(self.cond()))
        self.level += 1
        self.body(depth + 1, self.r.randint(1, 4))
        self.level -= 1
        if self.r.random() < 0.3:
            self.emit("ELSEIF {} THEN".format(self.cond()))
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
        if self.r.random() < 0.5:
            self.emit("ELSE")
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
        self.emit("END IF")

    def select_block(self, depth):
        subject = self.c(["choice", "keyCode", "level", "k", "key$", "UCASE$(reply$)"])
        self.emit("SELECT CASE " + subject)
        string_case = "$" in subject
        for _ in range(self.r.randint(2, 5)):
            r = self.r.random()
            if string_case:
                label = ", ".join(q(self.c("ABCDEFQYN")) for _ in range(self.r.randint(1, 3)))
            elif r < 0.35:
                label = "IS {} {}".format(self.c(["<", ">", "<=", ">=", "<>"]), self.num())
            elif r < 0.5:
                label = "{} TO {}".format(self.r.randint(0, 10), self.r.randint(11, 99))
            elif r < 0.6:
                label = "is > {}".format(self.r.randint(0, 9))
            else:
                label = ", ".join(str(self.r.randint(0, 99)) for _ in range(self.r.randint(1, 3)))
            self.emit("CASE " + label)
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
        if self.r.random() < 0.6:
            self.emit("CASE ELSE")
            self.level += 1
            self.body(depth + 1, 1)
            self.level -= 1
        self.emit("END SELECT")

    def do_loop(self, depth):
        if self.r.random() < 0.5:
            self.emit("DO")
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
            self.emit("LOOP UNTIL {}".format(self.cond()))
        else:
            self.emit("WHILE {}".format(self.cond()))
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
            self.emit("WEND")

    # ---- statements the converter rewrites -------------------------------
    def cls_stmt(self):
        self.emit(self.c(["CLS", "CLS 0", "CLS 1", "CLS 2", "cls 2", "CLS 0: PRINT"]))

    def view_print(self):
        r = self.r.random()
        if r < 0.3:
            self.emit("VIEW PRINT")
        elif r < 0.9:
            self.emit("VIEW PRINT {} TO {}".format(self.r.randint(1, 5), self.r.randint(20, 25)))
        else:
            self.emit("view print 2 to 24")

    def registers(self):
        reg_in, reg_out = self.c([("inRegs", "outRegs"), ("regs", "regs"), ("iReg", "oReg")])
        fn = self.c(["&H10", "&H21", "&H33", "&H16", "&H2F"])
        self.emit("{}.ax = {}".format(reg_in, self.c(["&H0300", "&H4C00", "&H0200", "&H1A00", "0"])))
        if self.r.random() < 0.6:
            self.emit("{}.bx = {}".format(reg_in, self.c(["0", "page%", "&H0007", "attr"])))
        if self.r.random() < 0.4:
            self.emit("{}.cx = {}: {}.dx = {}".format(reg_in, self.num(), reg_in, self.num()))
        if self.r.random() < 0.15:
            self.emit("inRegsX.ds = VARSEG(buf%(0)): inRegsX.dx = VARPTR(buf%(0))")
            self.emit("CALL INTERRUPTX({}, inRegsX, outRegsX)".format(fn))
        else:
            self.emit("CALL INTERRUPT({}, {}, {})".format(fn, reg_in, reg_out))
        r = self.r.random()
        if r < 0.4:
            self.emit("row = ({}.dx AND &HFF00) \\ 256: col = ({}.dx AND &HFF) + 1".format(reg_out, reg_out))
        elif r < 0.7:
            self.emit("IF {}.flags AND 1 THEN errCode = {}.ax".format(reg_out, reg_out))
        else:
            self.emit("result% = {}.ax".format(reg_out))

    def foreign_call(self):
        r = self.r.random()
        if r < 0.5:
            self.emit("CALLQB {}({}, {})".format(self.c(["QPrint", "FastPrint", "StrFill"]), self.c(STRING_NAMES), self.c(["attr%", "row%", "7", "page%"])))
        elif r < 0.65:
            self.emit("CALLQB PokeWord(BYVAL seg%, VARPTR(buf%(0)), n%)")
        elif r < 0.85:
            self.emit("CALLPDSNEAR {}({}, {})".format(self.c(["BlkPrint", "ScrollUp"]), self.c(STRING_NAMES), self.c(["row%", "col%"])))
        else:
            self.emit("CALLPDSFAR {}({}, {})".format(self.c(["FarCopy", "FarFind"]), self.c(STRING_NAMES), self.c(STRING_NAMES)))

    def absolute(self):
        self.emit("DEF SEG = VARSEG(code%(0))")
        r = self.r.random()
        if r < 0.4:
            self.emit("CALL ABSOLUTE(VARPTR(code%(0)))")
        elif r < 0.8:
            self.emit("CALL ABSOLUTE(a%, b%, VARPTR(code%(0)))")
        else:
            self.emit("CALL ABSOLUTE(x%, VARPTR(buf%(0)), BYVAL offset%)")
        self.emit("DEF SEG")

    def string_address(self):
        r = self.r.random()
        if r < 0.35:
            self.emit("p% = SADD({})".format(self.c(STRING_NAMES)))
        elif r < 0.6:
            self.emit("seg% = SSEG({}): off% = SADD({})".format(self.c(STRING_NAMES), self.c(STRING_NAMES)))
        elif r < 0.75:
            self.emit("addr& = SSEGADD({})".format(self.c(STRING_NAMES)))
        elif r < 0.9:
            self.emit("DEF SEG = VARSEG({}): p% = VARPTR({})".format(self.c(STRING_NAMES), self.c(STRING_NAMES)))
        else:
            s = self.c(DEFSTR_NAMES) if self.defstr else self.c(STRING_NAMES)
            self.emit("POKE VARPTR({}), 0".format(s))

    def mbf(self):
        r = self.r.random()
        if r < 0.3:
            self.emit("price! = CVSMBF(MID$(rec$, {}, 4))".format(self.r.randint(1, 60)))
        elif r < 0.55:
            self.emit("rec$ = MKSMBF$(price!) + MKDMBF$(balance#)")
        elif r < 0.8:
            self.emit("balance# = CVDMBF(MID$(rec$, {}, 8))".format(self.r.randint(1, 60)))
        else:
            self.emit("LSET field$ = MKDMBF$(amount#): total! = CVSMBF(buf$)")

    def not_stmt(self):
        r = self.r.random()
        if r < 0.4:
            self.emit("done = NOT done")
        elif r < 0.7:
            self.emit("IF NOT found THEN PRINT {}".format(q(self.c(PRINT_TEXTS))))
        else:
            self.emit("ok% = NOT (x > max) AND NOT flags%")

    def reserved(self):
        a, b = self.c(RESERVED_NAMES), self.c(RESERVED_NAMES)
        r = self.r.random()
        if r < 0.3:
            self.emit("{} = {} + {}".format(a, a, self.term()))
        elif r < 0.55:
            self.emit("IF {} > {} THEN {} = {}".format(self.ivar(), b, b, self.ivar()))
        elif r < 0.75:
            self.emit("{} = {}: {} = {}".format(self.c(RESERVED_STRING_NAMES), self.sexpr(), a + "%", self.expr(2)))
        else:
            self.emit("PRINT {}; {}; {}".format(q("Max: "), a, b))

    def long_line(self):
        r = self.r.random()
        if r < 0.3:
            text = self.words(self.r.randint(45, 90))
            self.emit("PRINT " + q(text[:self.r.randint(241, 420)].replace('"', "")))
        elif r < 0.5:
            self.emit("' " + self.words(self.r.randint(45, 80)))
        elif r < 0.65:
            self.emit("{} = {}   ' {}".format(self.ivar(), self.expr(3), self.words(self.r.randint(45, 70))))
        elif r < 0.85:
            parts = [self.c(INT_NAMES) + " * " + self.num() for _ in range(self.r.randint(30, 45))]
            self.emit("total& = " + " + ".join(parts))
        else:
            self.emit("msg$ = " + " + ".join(q(self.words(self.r.randint(3, 8)) + ": ") for _ in range(self.r.randint(12, 20))))

    def continuation(self):
        r = self.r.random()
        ind = self.indent_unit * self.level
        if r < 0.4:
            self.emit("PRINT {}; {}; _".format(q(self.c(PRINT_TEXTS)), self.svar()))
            self.emit_raw(ind + "      {}; {}".format(q(self.c(PRINT_TEXTS)), self.ivar()))
        elif r < 0.7:
            self.emit("total& = {} + _".format(self.expr(2)))
            self.emit_raw(ind + "         {} + _   ' {}".format(self.expr(2), self.words(3)))
            self.emit_raw(ind + "         {}".format(self.expr(2)))
        else:
            self.emit("IF {} AND _".format(self.cond()))
            self.emit_raw(ind + "   {} THEN".format(self.cond()))
            self.level += 1
            self.assign()
            self.level -= 1
            self.emit("END IF")

    def pcopy(self):
        self.emit("PCOPY {}, {}".format(self.r.randint(1, 3), 0))

    # ---- graphics sections ---------------------------------------------
    def point(self):
        return "({}, {})".format(self.c(["x", "y", "x + 5", "cx", self.num(), "posX"]), self.c(["y", "x", "y - 2", "cy", self.num(), "posY"]))

    def gfx_stmt(self):
        r = self.r.random()
        if r < 0.25:
            form = self.c([", {c}", ", {c}, B", ", {c}, BF", "", ", {c}, B, &HFF00", ", {c}, , &HAAAA"])
            start = self.c(["{a}-{b}", "{a}-{b}", "-{a}", "STEP{a}-STEP{b}"])
            self.emit("LINE " + start.format(a=self.point(), b=self.point()) + form.format(c=self.r.randint(0, 255)))
        elif r < 0.35:
            self.emit("CIRCLE {}, {}, {}".format(self.point(), self.r.randint(2, 90), self.r.randint(0, 255)) + self.c(["", ", , , .5", ", 0, 3.14"]))
        elif r < 0.45:
            self.emit("{} {}".format(self.c(["PSET", "PSET", "PRESET"]), self.point()) + self.c(["", ", {}".format(self.r.randint(0, 255))]))
        elif r < 0.5:
            self.emit("PAINT {}, {}".format(self.point(), self.r.randint(0, 255)) + self.c(["", ", 15"]))
        elif r < 0.6:
            self.emit("COLOR {}".format(self.r.randint(0, 255)) + self.c(["", ", {}".format(self.r.randint(0, 15))]))
        elif r < 0.67:
            self.emit("GET (x, y)-(x + 15, y + 15), sprite%")
            self.emit("PUT {}, sprite%, {}".format(self.point(), self.c(["PSET", "XOR", "AND", "OR"])))
        elif r < 0.8:
            self.emit("PRINT {}; {}".format(q(self.c(PRINT_TEXTS)), self.ivar()))
        elif r < 0.85:
            self.emit("INPUT {}; {}".format(q(self.c(["Name", "Age", "Level", "Your move"])), self.c(["reply$", "age", "level", "n$"])))
        elif r < 0.9:
            self.emit("c = POINT{}: IF c = 0 THEN PSET {}, 15".format(self.point(), self.point()))
        elif r < 0.95:
            self.emit("{} = {} + 1: PSET ({}, y), {}".format(self.c(SCREEN13_NAMES), self.c(SCREEN13_NAMES), "x", self.c(SCREEN13_NAMES)))
        else:
            self.emit("PALETTE {}, {}".format(self.r.randint(0, 255), self.r.randint(0, 4095)))

    def gfx_section(self):
        if self.r.random() < 0.85:
            self.emit("SCREEN 13")
            self.emit("CLS")
            self.emit("FOR i = 0 TO {}".format(self.r.randint(10, 60)))
            self.level += 1
            for _ in range(self.r.randint(1, 3)):
                self.gfx_stmt()
            self.level -= 1
            self.emit("NEXT i")
            for _ in range(self.r.randint(6, 20)):
                if self.r.random() < 0.8:
                    self.gfx_stmt()
                else:
                    self.assign()
            self.emit("DO: k$ = INKEY$: LOOP WHILE k$ = \"\"")
            self.emit("SCREEN 0: WIDTH 80")
        else:
            self.emit("SCREEN 12")
            self.emit("PALETTE")
            self.emit("PALETTE 1, 63")
            self.emit("GET (0, 0)-(31, 31), tiles%({})".format(self.r.randint(0, 9) * 130))
            self.emit("PUT (x, y), tiles%({}), PSET".format(self.r.randint(0, 9) * 130))
            self.emit("LINE (0, 0)-(639, 479), 4, B")
            self.emit("SCREEN 0")

    # ---- bodies ---------------------------------------------------------
    def body(self, depth, count):
        for _ in range(count):
            r = self.r.random() * 100
            if depth >= 3 and r < 20:
                r = 50
            if r < 5:
                self.for_loop(depth)
            elif r < 10:
                self.if_block(depth)
            elif r < 12.5:
                self.select_block(depth)
            elif r < 14:
                self.do_loop(depth)
            elif r < 40:
                self.assign()
            elif r < 52:
                self.print_stmt()
            elif r < 60:
                self.comment()
            elif r < 65:
                self.call_proc()
            elif r < 69:
                self.emit()
            elif r < 71:
                self.reserved()
            elif r < 72.5:
                self.not_stmt()
            elif r < 73.5:
                self.registers()
            elif r < 74.5:
                self.string_address()
            elif r < 75.2:
                self.mbf()
            elif r < 76:
                self.cls_stmt()
            elif r < 76.5:
                self.view_print()
            elif r < 77:
                self.foreign_call()
            elif r < 77.3:
                self.absolute()
            elif r < 78:
                self.continuation()
            elif r < 78.5:
                self.long_line()
            elif r < 79:
                self.file_io()
            elif r < 79.1:
                self.pcopy()
            elif r < 80 and depth == 0:
                self.gfx_section()
            else:
                self.assign()

    # ---- modules and procedures --------------------------------------------
    def new_proc(self, i):
        name = self.c(VERBS) + self.c(NOUNS) + str(self.module_no) + "x" + str(i)
        params = self.r.sample(["x AS INTEGER", "y AS INTEGER", "prompt$", "n%", "text$", "w", "h"], self.r.randint(0, 3))
        kind = "FUNCTION" if self.r.random() < 0.25 else "SUB"
        if kind == "FUNCTION":
            name += self.c(["%", "$", "&", ""])
        return kind, name, params

    def module_head(self, procs):
        self.emit("' " + "=" * 60)
        self.emit("' MODULE{}.BAS -- {}".format(self.module_no, self.words(self.r.randint(4, 8))))
        self.emit("' " + "=" * 60)
        self.emit("'$INCLUDE: 'QB.BI'" if self.r.random() < 0.2 else "REM $DYNAMIC")
        self.emit()
        self.defstr = self.r.random() < 0.3
        if self.defstr:
            self.emit("DEFINT A-R, T-Z")
            self.emit("DEFSTR S")
        else:
            self.emit(self.c(["DEFINT A-Z", "DEFINT A-Z", "DEFINT I-N", "DEFLNG L-M"]))
        self.emit("DECLARE SUB INTERRUPT (intnum AS INTEGER, inreg AS RegType, outreg AS RegType)")
        if self.r.random() < 0.3:
            self.emit("DECLARE SUB INTERRUPTX (intnum AS INTEGER, inreg AS RegTypeX, outreg AS RegTypeX)")
        for kind, name, params in procs:
            decl = "DECLARE {} {} ({})".format(kind, name, ", ".join(params))
            if len(params) > 2 and self.r.random() < 0.2:
                cut = decl.index(",") + 1
                self.emit(decl[:cut] + " _")
                self.emit_raw("        " + decl[cut:].lstrip())
            else:
                self.emit(decl)
        self.emit()
        self.emit("TYPE RegType")
        for f in ["ax", "bx", "cx", "dx", "bp", "si", "di", "flags"]:
            self.emit("     {} AS INTEGER".format(f))
        self.emit("END TYPE")
        if self.r.random() < 0.3:
            self.emit("TYPE RegTypeX")
            for f in ["ax", "bx", "cx", "dx", "bp", "si", "di", "flags", "ds", "es"]:
                self.emit("     {} AS INTEGER".format(f))
            self.emit("END TYPE")
        self.emit("TYPE PlayerRec")
        self.emit("     pname AS STRING * 20")
        self.emit("     max AS INTEGER          ' best score so far")
        self.emit("     lives AS INTEGER")
        self.emit("END TYPE")
        self.emit()
        self.emit("COMMON SHARED points AS INTEGER, level AS INTEGER, playerName$, hiScores()")
        self.emit("DIM SHARED board(1 TO 8, 1 TO 8) AS INTEGER, names$(100), msg$")
        self.emit("DIM SHARED inRegs AS RegType, outRegs AS RegType, regs AS RegType")
        self.emit("DIM iReg AS RegType, oReg AS RegType")
        if self.r.random() < 0.3:
            self.emit("DIM SHARED inRegsX AS RegTypeX, outRegsX AS RegTypeX")
        self.emit("DIM code%(100), buf%(255), sprite%(129), tiles%(1300), grid(50), scores(20)")
        self.emit("DIM fixed AS STRING * 16, player AS PlayerRec")
        self.emit("CONST TRUE = -1, FALSE = 0")
        self.emit("CONST ESC = 27, ENTER = 13, maxItems = {}".format(self.r.randint(20, 500)))
        if self.r.random() < 0.5:
            self.emit("CLEAR , , {}".format(self.c(["2048", "4096", "8192"])))
        self.emit("ON ERROR GOTO ErrHandler{}".format(self.module_no))
        self.emit()

    def data_block(self):
        label = "Data{}x{}".format(self.module_no, self.label_no)
        self.label_no += 1
        self.emit_raw(label + ":")
        for _ in range(self.r.randint(2, 6)):
            if self.r.random() < 0.5:
                items = [str(self.r.randint(0, 255)) for _ in range(self.r.randint(4, 16))]
            else:
                items = [q(self.c(PRINT_TEXTS + ["a, b", "x:y"])) if self.r.random() < 0.5 else self.num() for _ in range(self.r.randint(2, 8))]
            self.emit("DATA " + ", ".join(items))
        if self.r.random() < 0.3:
            items = [str(self.r.randint(0, 32767)) for _ in range(self.r.randint(60, 120))]
            self.emit("DATA " + ",".join(items))
        return label

    def module_code(self):
        labels = []
        self.emit("RESTORE Data{}x{}".format(self.module_no, self.label_no))
        self.emit("FOR i = 1 TO 8: READ board(i, 1): NEXT i")
        if self.r.random() < 0.5:
            self.gfx_section()
        for _ in range(self.r.randint(2, 5)):
            self.body(0, self.r.randint(4, 12))
            lab = "Sub{}x{}".format(self.module_no, len(labels))
            labels.append(lab)
            self.emit("GOSUB " + lab)
        if self.r.random() < 0.4:
            base = self.r.randint(1, 50) * 100
            self.emit_raw("{} k = k + 1".format(base))
            self.emit_raw("{} IF k < {} THEN {} ELSE {}".format(base + 10, self.r.randint(5, 50), base, base + 30))
            self.emit_raw("{} PRINT {}".format(base + 20, q("unreachable: can't happen")))
            self.emit_raw("{} CLS 2".format(base + 30))
        self.emit("END")
        self.emit()
        for lab in labels:
            self.emit_raw(lab + ":")
            self.level += 1
            self.body(1, self.r.randint(2, 6))
            self.emit("RETURN")
            self.level -= 1
            self.emit()
        self.data_block()
        self.emit()
        self.emit_raw("ErrHandler{}:".format(self.module_no))
        self.level += 1
        self.emit("PRINT \"Error \"; ERR; \" at line \"; ERL; \": can't continue\"")
        self.emit("RESUME NEXT")
        self.level -= 1
        self.emit()

    def procedure(self, kind, name, params):
        self.emit("' " + "-" * 50)
        self.emit("' {} -- {}".format(name, self.words(self.r.randint(3, 10))))
        self.emit("' " + "-" * 50)
        header = "{} {} ({})".format(kind, name, ", ".join(params)) if params else "{} {}".format(kind, name)
        if kind == "SUB" and self.r.random() < 0.1:
            header += " STATIC"
        self.emit(header)
        self.level += 1
        r = self.r.random()
        if r < 0.35:
            self.emit("STATIC calls AS INTEGER, lastKey$, history(10)")
        elif r < 0.45:
            self.emit("STATIC initDone, cache$(20)   ' kept between calls")
        if self.r.random() < 0.5:
            self.emit("SHARED board() AS INTEGER, msg$, names$()")
        if self.r.random() < 0.3:
            self.emit("DIM inRegs AS RegType, outRegs AS RegType")
        if self.r.random() < 0.2:
            self.emit("CONST localMax = {}, step2 = 2".format(self.r.randint(5, 99)))
        self.emit("DIM {}$, {} AS INTEGER".format(self.c(["t", "u", "v"]), self.c(["cnt", "tmp", "w2"])))
        self.emit()
        if self.r.random() < 0.1:
            self.emit("$SCREEN 13")
            for _ in range(self.r.randint(3, 8)):
                self.gfx_stmt()
            self.emit("$SCREEN 0")
        self.body(0, self.r.randint(6, 30))
        if kind == "FUNCTION":
            rhs = self.sexpr() if name.endswith("$") else self.expr(2)
            self.emit("{} = {}".format(name, rhs))
        self.level -= 1
        self.emit("END " + kind)
        self.emit()

    def module(self):
        self.module_no += 1
        self.label_no = 0
        self.indent_unit = self.c(["  ", "    ", "    ", "\t"])
        procs = [self.new_proc(i) for i in range(self.r.randint(4, 14))]
        self.procs = [(name, [p.split()[0] for p in params]) for kind, name, params in procs if kind == "SUB"]
        self.module_head(procs)
        self.module_code()
        for kind, name, params in procs:
            self.procedure(kind, name, params)
            if self.written >= self.size:
                return False
        return self.written < self.size

    def run(self):
        while self.module():
            pass
        self.flush()



# Names for the plain program. None of them is in data/pbonly.dat, so only
# the few names sprinkled in from PLAIN_RESERVED get renamed.
PLAIN_INTS = [
    "i", "j", "k", "n", "row", "col", "idx", "total", "points", "lives",
    "level", "count", "score", "x", "y", "dx", "dy", "hits", "tries",
    "choice", "answer", "items", "first", "last", "speed", "delay2", "money",
    "fileNum", "errCode", "page", "attr", "lineNo", "wide", "high", "turn",
]
PLAIN_FLOATS = ["price!", "rate!", "avg!", "tax!", "balance#", "amount#", "sum&", "bytes&"]
PLAIN_STRINGS = [
    "a$", "b$", "msg$", "name$", "line$", "buf$", "title$", "fileName$",
    "key$", "part$", "rec$", "reply$", "path$", "cmd$", "tmp$", "answer$",
    "first$", "last$", "item$", "choice$",
]
PLAIN_ARRAYS = ["scores", "board", "table", "stock", "hist", "cards"]
PLAIN_STRING_ARRAYS = ["names$", "items$", "menu$", "lines$"]
PLAIN_RESERVED = ["max", "min", "incr", "decr", "word", "text", "round", "scan", "sort", "tally"]
PLAIN_PROMPTS = [
    "Enter your name", "How many", "Your guess", "Amount", "Again (Y/N)",
    "File name", "Choice", "Number of players", "Price", "Press a key",
]
PLAIN_TITLES = [
    "GUESS.BAS -- guess the number", "BANK.BAS -- simple checkbook",
    "INVENT.BAS -- stock list", "QUIZ.BAS -- twenty questions",
    "CARDS.BAS -- deal a hand", "GRADES.BAS -- class marks",
    "MENU.BAS -- menu demo", "TEMPS.BAS -- temperature table",
]
PLAIN_AUTHORS = ["J. Smith", "Bob", "T. Nguyen", "M. Keller", "A. Rossi"]


class PlainProgram:
    """Ordinary QuickBASIC as people write it: blank lines between short
    paragraphs, comments, PRINT, IF, FOR, GOSUB, assignments, DATA/READ,
    SELECT CASE, string functions and SUB/FUNCTION, one small program after
    another. The converter's rewrites are as rare as in real code: about one
    line in six comes out changed, and most of those are blank lines, which
    the converter writes as a line holding one blank. Now and then a REM
    comment, NOT, SADD, CVSMBF, CASE IS, CONST, DIM SHARED or a name from
    data/pbonly.dat (MAX, INCR, ...) turns up."""

    def __init__(self, seed, size, out):
        self.r = random.Random(seed)
        self.size = size
        self.out = out
        self.written = 0
        self.pending = []
        self.indent_unit = "    "
        self.level = 0
        self.module_no = 0
        self.label_no = 0
        self.subs = []
        self.funcs = []
        self.gosubs = []
        self.loop_vars = []

    # ---- output -------------------------------------------------------
    def emit(self, text):
        self.emit_raw(self.indent_unit * self.level + text)

    def blank(self):
        # Now and then the editor left spaces or a tab on a blank line.
        self.emit_raw("" if self.r.random() < 0.92 else self.c(["  ", "    ", "\t"]))

    def emit_raw(self, line):
        self.pending.append(line)
        self.written += len(line) + 2
        if len(self.pending) >= 4096:
            self.flush()

    def flush(self):
        if self.pending:
            self.out.write(("\r\n".join(self.pending) + "\r\n").encode("latin-1"))
            self.pending = []

    def c(self, seq):
        return self.r.choice(seq)

    def rare(self, p):
        return self.r.random() < p

    def words(self, n):
        return " ".join(self.c(WORDS) for _ in range(n))

    # ---- names and expressions ------------------------------------------
    def num(self):
        r = self.r.random()
        if r < 0.75:
            return str(self.r.randint(0, 20))
        if r < 0.92:
            return str(self.r.randint(21, 1000))
        return str(self.r.randint(0, 99)) + "." + str(self.r.randint(1, 99))

    def ivar(self):
        r = self.r.random()
        if r < 0.006:
            return self.c(PLAIN_RESERVED)
        if r < 0.1:
            return self.c(PLAIN_ARRAYS) + "(" + self.c(["i", "j", "k", "n", "idx"]) + ")"
        if r < 0.2:
            return self.c(PLAIN_INTS) + "%"
        return self.c(PLAIN_INTS)

    def svar(self):
        if self.r.random() < 0.15:
            return self.c(PLAIN_STRING_ARRAYS) + "(" + self.c(["i", "j", "n"]) + ")"
        return self.c(PLAIN_STRINGS)

    def term(self):
        r = self.r.random()
        if r < 0.5:
            return self.ivar()
        if r < 0.8:
            return self.num()
        if r < 0.9:
            return self.c(["INT({})", "ABS({})", "CINT({})"]).format(self.expr(1))
        if r < 0.97:
            return self.c(["LEN({})", "VAL({})", "ASC({})", "INSTR({}, \" \")"]).format(self.svar())
        return "INT(RND * {}) + 1".format(self.r.randint(2, 100))

    def expr(self, n=None):
        if n is None:
            n = self.c([1, 1, 1, 2, 2, 3])
        parts = [self.term()]
        for _ in range(n - 1):
            parts.append(self.c(["+", "+", "-", "*", "/", "\\", "MOD"]))
            parts.append(self.term())
        return " ".join(parts)

    def sexpr(self):
        r = self.r.random()
        if r < 0.2:
            return self.svar()
        if r < 0.4:
            return q(self.c(PRINT_TEXTS))
        if r < 0.5:
            return "LEFT$({}, {})".format(self.svar(), self.r.randint(1, 10))
        if r < 0.6:
            return "MID$({}, {}, 1)".format(self.svar(), self.c(["i", "j", "k", "n"]))
        if r < 0.65:
            return "RIGHT$({}, {})".format(self.svar(), self.r.randint(1, 6))
        if r < 0.72:
            return self.c(["UCASE$({})", "LCASE$({})", "LTRIM$(RTRIM$({}))"]).format(self.svar())
        if r < 0.75:
            return "LTRIM$(STR$({}))".format(self.ivar())
        if r < 0.8:
            return "CHR$({})".format(self.c(["13", "10", "7", "27", "34", str(self.r.randint(65, 90))]))
        if r < 0.85:
            return "STRING$({}, {})".format(self.r.randint(5, 60), q(self.c("-=*")))
        if r < 0.9:
            return "SPACE$({})".format(self.r.randint(1, 20))
        return "{} + {}".format(self.svar(), q(self.c(PRINT_TEXTS)))

    def cond(self):
        r = self.r.random()
        if r < 0.05:
            return "NOT " + self.c(["done", "found", "EOF(1)", "ok"])
        if r < 0.6:
            return "{} {} {}".format(self.ivar(), self.c(["=", "<", ">", "<=", ">=", "<>"]), self.term())
        if r < 0.8:
            return "{} = {}".format(self.c(["UCASE$(reply$)", "key$", "a$", "answer$", "choice$"]), q(self.c(["Y", "N", "Q", "", "YES"])))
        if r < 0.9:
            return self.c(["done", "found", "ok", "gameOver"])
        return "{} > {} AND {} < {}".format(self.ivar(), self.num(), self.ivar(), self.num())

    # ---- statements -------------------------------------------------------
    def comment(self):
        r = self.r.random()
        if r < 0.3:
            self.emit("REM " + self.words(self.r.randint(2, 7)))
        elif r < 0.93:
            self.emit("' " + self.words(self.r.randint(2, 9)))
        else:
            self.emit("'" + self.c(["-", "*", "="]) * self.r.randint(20, 60))

    def assign(self):
        r = self.r.random()
        if r < 0.4:
            self.emit("{} = {}".format(self.ivar(), self.expr()))
        elif r < 0.55:
            v = self.c(PLAIN_INTS)
            self.emit("{} = {} {} {}".format(v, v, self.c(["+", "+", "-"]), self.c(["1", "1", "2", "10", "k"])))
        elif r < 0.65:
            self.emit("{} = {}".format(self.c(PLAIN_FLOATS), self.expr()))
        elif r < 0.95:
            self.emit("{} = {}".format(self.svar(), self.sexpr()))
        else:
            self.emit("{} = {}   ' {}".format(self.ivar(), self.expr(2), self.words(self.r.randint(2, 5))))

    def print_stmt(self):
        r = self.r.random()
        if r < 0.12:
            self.emit("PRINT")
        elif r < 0.4:
            self.emit("PRINT " + q(self.words(self.r.randint(2, 7)).capitalize() + self.c(["", ".", ":", "!", "?"])))
        elif r < 0.6:
            self.emit("PRINT {}; {}".format(q(self.c(PRINT_TEXTS)), self.ivar()))
        elif r < 0.7:
            self.emit("PRINT {}; {}".format(q(self.c(PRINT_TEXTS)), self.svar()))
        elif r < 0.8:
            self.emit("LOCATE {}, {}: PRINT {}".format(self.r.randint(1, 24), self.r.randint(1, 60), q(self.c(PRINT_TEXTS))))
        elif r < 0.87:
            self.emit("PRINT {}, {}, {}".format(self.ivar(), self.ivar(), self.svar()))
        elif r < 0.93:
            self.emit("PRINT USING {}; {}".format(q(self.c(["###.##", "$$#,###.##", "##"])), self.c(PLAIN_FLOATS)))
        else:
            self.emit("PRINT TAB({}); {}".format(self.r.randint(1, 40), self.sexpr()))

    def input_stmt(self):
        r = self.r.random()
        if r < 0.4:
            self.emit("INPUT {}; {}".format(q(self.c(PLAIN_PROMPTS)), self.c(PLAIN_STRINGS)))
        elif r < 0.6:
            self.emit("INPUT {}; {}".format(q(self.c(PLAIN_PROMPTS)), self.c(PLAIN_INTS)))
        elif r < 0.8:
            self.emit("LINE INPUT {}; {}".format(q(self.c(PLAIN_PROMPTS) + ": "), self.c(PLAIN_STRINGS)))
        else:
            self.emit("DO: key$ = INKEY$: LOOP UNTIL key$ <> \"\"")

    def one_line_if(self):
        then = self.c([
            "{} = {}".format(self.ivar(), self.expr(1)),
            "PRINT {}".format(q(self.c(PRINT_TEXTS))),
            "EXIT FOR" if self.loop_vars else "BEEP",
            "GOSUB " + self.c(self.gosubs) if self.gosubs else "END",
            "{} = {} ELSE {} = {}".format(self.ivar(), self.num(), self.ivar(), self.num()),
            "done = -1",
        ])
        self.emit("IF {} THEN {}".format(self.cond(), then))

    def call_stmt(self):
        if self.funcs and self.r.random() < 0.3:
            name, params = self.c(self.funcs)
            args = ", ".join(self.svar() if p.endswith("$") else self.term() for p in params)
            self.emit("{} = {}({})".format(self.c(PLAIN_STRINGS) if name.endswith("$") else self.c(PLAIN_INTS), name, args))
            return
        if not self.subs:
            self.assign()
            return
        name, params = self.c(self.subs)
        args = ", ".join(self.svar() if p.endswith("$") else self.term() for p in params)
        if self.r.random() < 0.5:
            self.emit("CALL {} ({})".format(name, args) if args else "CALL " + name)
        else:
            self.emit((name + " " + args).rstrip())

    def misc(self):
        r = self.r.random()
        if r < 0.3:
            self.emit("COLOR {}, {}".format(self.r.randint(0, 15), self.r.randint(0, 7)))
        elif r < 0.45:
            self.emit("CLS")
        elif r < 0.55:
            self.emit("BEEP")
        elif r < 0.7:
            self.emit("SLEEP " + str(self.r.randint(1, 3)))
        elif r < 0.85:
            self.emit("SWAP {}, {}".format(self.c(PLAIN_INTS), self.c(PLAIN_INTS)))
        else:
            self.emit("RANDOMIZE TIMER")

    def rewritten(self):
        """The converter-visible constructs, rare in plain code."""
        r = self.r.random()
        if r < 0.2:
            self.emit(self.c(["done = NOT done", "ok = NOT ok", "IF NOT found THEN PRINT \"Not found\""]))
        elif r < 0.3:
            self.emit("p = SADD({})".format(self.c(PLAIN_STRINGS)))
        elif r < 0.4:
            self.emit("price! = CVSMBF(MID$(rec$, {}, 4))".format(self.r.randint(1, 40)))
        elif r < 0.8:
            a = self.c(PLAIN_RESERVED)
            self.emit(self.c(["{a} = {a} + 1", "IF {b} > {a} THEN {a} = {b}", "{a} = {b}", "PRINT \"Total:\"; {a}"]).format(a=a, b=self.ivar()))
        else:
            self.emit("PRINT {}; {}".format(q(self.c(PRINT_TEXTS)), self.c(PLAIN_RESERVED)))

    def statement(self, depth):
        r = self.r.random() * 100
        if depth >= 3 and r < 22:
            r = 40
        if r < 6:
            self.if_block(depth)
        elif r < 10:
            self.for_loop(depth)
        elif r < 11.5:
            self.select_block(depth)
        elif r < 13:
            self.do_loop(depth)
        elif r < 16:
            self.one_line_if()
        elif r < 40:
            self.assign()
        elif r < 60:
            self.print_stmt()
        elif r < 65:
            self.input_stmt()
        elif r < 71:
            self.call_stmt()
        elif r < 74:
            if self.gosubs:
                self.emit("GOSUB " + self.c(self.gosubs))
            else:
                self.assign()
        elif r < 77:
            self.misc()
        elif r < 79:
            self.emit("READ {}".format(", ".join(self.c(PLAIN_INTS) for _ in range(self.r.randint(1, 3)))))
        elif r < 81:
            self.rewritten()
        elif r < 81.6 and depth == 0:
            self.file_loop()
        else:
            self.assign()

    def body(self, depth, count):
        for _ in range(count):
            self.statement(depth)

    def paragraphs(self, count):
        """Short runs of statements, each led now and then by a comment and
        followed by a blank line."""
        for _ in range(count):
            if self.r.random() < 0.45:
                self.comment()
            self.body(0, self.r.randint(2, 5))
            self.blank()

    # ---- blocks -------------------------------------------------------------
    def if_block(self, depth):
        self.emit("IF {} THEN".format(self.cond()))
        self.level += 1
        self.body(depth + 1, self.r.randint(1, 4))
        self.level -= 1
        if self.r.random() < 0.2:
            self.emit("ELSEIF {} THEN".format(self.cond()))
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
        if self.r.random() < 0.4:
            self.emit("ELSE")
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
        self.emit("END IF")

    def for_loop(self, depth):
        free = [v for v in ["i", "j", "k", "n", "row", "col"] if v not in self.loop_vars]
        v = self.c(free)
        self.loop_vars.append(v)
        step = " STEP {}".format(self.c(["2", "-1"])) if self.r.random() < 0.1 else ""
        bound = self.c([self.num(), "n" if v != "n" else "count", "10", "count", "LEN(a$)", "UBOUND(scores)"])
        self.emit("FOR {} = 1 TO {}{}".format(v, bound, step))
        self.level += 1
        self.body(depth + 1, self.r.randint(1, 4))
        self.level -= 1
        self.emit("NEXT" + (" " + v if self.r.random() < 0.8 else ""))
        self.loop_vars.pop()

    def select_block(self, depth):
        subject = self.c(["choice", "k", "answer", "level", "UCASE$(key$)", "choice$"])
        self.emit("SELECT CASE " + subject)
        for _ in range(self.r.randint(2, 5)):
            if "$" in subject:
                label = ", ".join(q(self.c("ABCDQYN")) for _ in range(self.r.randint(1, 2)))
            elif self.r.random() < 0.08:
                label = "IS {} {}".format(self.c(["<", ">"]), self.num())
            elif self.r.random() < 0.2:
                label = "{} TO {}".format(self.r.randint(0, 9), self.r.randint(10, 99))
            else:
                label = ", ".join(str(self.r.randint(1, 9)) for _ in range(self.r.randint(1, 2)))
            self.emit("CASE " + label)
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
        if self.r.random() < 0.5:
            self.emit("CASE ELSE")
            self.level += 1
            self.emit(self.c(["PRINT \"Try again.\"", "BEEP", "choice = 0"]))
            self.level -= 1
        self.emit("END SELECT")

    def do_loop(self, depth):
        if self.r.random() < 0.6:
            self.emit("DO")
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 4))
            self.level -= 1
            self.emit("LOOP UNTIL {}".format(self.cond()))
        else:
            self.emit("WHILE {}".format(self.cond()))
            self.level += 1
            self.body(depth + 1, self.r.randint(1, 3))
            self.level -= 1
            self.emit("WEND")

    def file_loop(self):
        # DO WHILE NOT EOF is how QuickBASIC programs read a file.
        self.emit("OPEN {} FOR INPUT AS #1".format(self.c(["fileName$", "\"DATA.TXT\"", "path$"])))
        self.emit("DO WHILE NOT EOF(1)")
        self.level += 1
        self.emit("LINE INPUT #1, line$")
        self.emit("count = count + 1")
        self.level -= 1
        self.emit("LOOP")
        self.emit("CLOSE #1")

    # ---- programs -----------------------------------------------------------
    def new_proc(self, i):
        name = self.c(VERBS) + self.c(NOUNS) + str(self.module_no) + "x" + str(i)
        params = self.r.sample(["x", "y", "msg$", "n", "title$", "w", "h"], self.r.randint(0, 3))
        kind = "FUNCTION" if self.r.random() < 0.25 else "SUB"
        if kind == "FUNCTION":
            name += self.c(["%", "$", ""])
        return kind, name, params

    def module_head(self, procs):
        rule = "'" + self.c(["*", "=", "-"]) * self.r.randint(40, 70)
        self.emit_raw(rule)
        self.emit_raw("' " + self.c(PLAIN_TITLES))
        self.emit_raw("' by {}, {}".format(self.c(PLAIN_AUTHORS), self.r.randint(1987, 1994)))
        self.emit_raw(rule)
        self.blank()
        for kind, name, params in procs:
            self.emit_raw("DECLARE {} {} ({})".format(kind, name, ", ".join(params)))
        self.blank()
        if self.r.random() < 0.7:
            self.emit_raw("DEFINT A-Z")
        if self.r.random() < 0.4:
            self.emit_raw("CONST MAXITEMS = {}".format(self.r.randint(10, 200)))
        if self.r.random() < 0.3:
            self.emit_raw("DIM SHARED hiScores(10), player$")
        self.emit_raw("DIM scores(20), board(10, 10), table(50), stock(30), hist(12), cards(52)")
        self.emit_raw("DIM names$(100), items$(50), menu$(10), lines$(200)")
        self.blank()

    def data_block(self):
        label = "Table{}x{}".format(self.module_no, self.label_no)
        self.label_no += 1
        self.emit_raw(label + ":")
        for _ in range(self.r.randint(2, 6)):
            r = self.r.random()
            if r < 0.7:
                items = [str(self.r.randint(0, 500)) for _ in range(self.r.randint(4, 12))]
            elif r < 0.9:
                items = [self.c(["Red", "Green", "Blue", "Apples", "Pears", "Monday", "Friday", "North", "South"])
                         for _ in range(self.r.randint(3, 7))]
            else:
                items = [q(self.c(["Smith", "Jones", "O'Hara", "Lee", "Brown"])) for _ in range(self.r.randint(2, 5))]
            self.emit_raw("    DATA " + ", ".join(items))
        return label

    def module(self):
        self.module_no += 1
        self.label_no = 0
        self.indent_unit = self.c(["  ", "    ", "    ", "\t"])
        procs = [self.new_proc(i) for i in range(self.r.randint(2, 8))]
        self.subs = [(name, params) for kind, name, params in procs if kind == "SUB"]
        self.funcs = [(name, params) for kind, name, params in procs if kind == "FUNCTION"]
        self.gosubs = ["{}{}".format(self.c(["Show", "Get", "Check", "Draw", "Sort", "Print"]) + self.c(NOUNS), self.module_no * 10 + i)
                       for i in range(self.r.randint(1, 4))]
        self.module_head(procs)
        self.comment()
        self.emit_raw("CLS")
        if self.r.random() < 0.5:
            self.emit_raw("RANDOMIZE TIMER")
        self.emit_raw("RESTORE Table{}x0".format(self.module_no))
        self.emit_raw("FOR i = 1 TO {}: READ scores(i): NEXT i".format(self.r.randint(4, 12)))
        self.blank()
        self.paragraphs(self.r.randint(3, 9))
        self.emit_raw("END")
        self.blank()
        for lab in self.gosubs:
            if self.r.random() < 0.6:
                self.emit_raw("' " + self.words(self.r.randint(2, 6)))
            self.emit_raw(lab + ":")
            self.level += 1
            self.body(1, self.r.randint(2, 8))
            self.emit("RETURN")
            self.level -= 1
            self.blank()
        self.data_block()
        self.blank()
        for kind, name, params in procs:
            self.procedure(kind, name, params)
            if self.written >= self.size:
                return False
        return self.written < self.size

    def procedure(self, kind, name, params):
        self.emit_raw("' " + "-" * self.r.randint(30, 60))
        self.emit_raw("' {} -- {}".format(name, self.words(self.r.randint(3, 9))))
        self.emit_raw("' " + "-" * self.r.randint(30, 60))
        self.emit_raw("{} {} ({})".format(kind, name, ", ".join(params)) if params else "{} {}".format(kind, name))
        self.level += 1
        if self.r.random() < 0.6:
            self.emit("DIM {} AS INTEGER, s AS STRING".format(self.c(["t", "u", "v"])))
        if self.r.random() < 0.8:
            self.blank()
        for _ in range(self.r.randint(1, 4)):
            if self.r.random() < 0.4:
                self.comment()
            self.body(0, self.r.randint(2, 5))
            self.blank()
        if kind == "FUNCTION":
            rhs = self.sexpr() if name.endswith("$") else self.expr(2)
            self.emit("{} = {}".format(name, rhs))
        self.level -= 1
        self.emit_raw("END " + kind)
        self.blank()

    def run(self):
        while self.module():
            pass
        self.flush()


def pathological(kind, length, out):
    """One line of `length` characters of tokens that rewrites insert around."""
    pieces = {
        "regs": ["r.ax", "r.bx", "r.cx", "r.dx", "r.si", "r.di", "r.flags"],
        "names": ["max", "incr", "min", "decr", "word"],
        "mixed": ["r.ax", "max", "r.bx", "incr", "SADD(a$)", "NOT x", "r.flags"],
    }[kind]
    head = "DIM r AS RegType\r\n"
    line = "x = " + pieces[0]
    i = 1
    while len(line) + 3 + len(pieces[i % len(pieces)]) <= length - 4:
        line += " + " + pieces[i % len(pieces)]
        i += 1
    # A number fills the line to its exact length.
    line += " + " + "1" * (length - len(line) - 3)
    out.write((head + line + "\r\nPRINT x\r\n").encode("ascii"))


def notes(size, out):
    """Lines that each make the converter write a note for the user."""
    lines = [
        "p = VARPTR(a$)",
        "DEF SEG = VARSEG(buf$)",
        "CLEAR , , 2048",
        "p& = VARPTR(names$(i))",
    ]
    block = ("\r\n".join(lines) + "\r\n").encode("ascii")
    written = 0
    while written < size:
        out.write(block)
        written += len(block)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--size-mb", type=float, default=10, help="size in MB (10^6 bytes)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--kind", choices=["dense", "plain"], default="dense",
                   help="dense: every construct the converter rewrites, at a high rate; "
                        "plain: ordinary code where about one line in six changes")
    p.add_argument("--out", required=True, help="output file, '-' for standard output")
    p.add_argument("--pathological", choices=["regs", "names", "mixed", "notes"],
                   help="write one long line of this kind instead of a program, "
                        "or (notes) --size-mb of lines that each get a note")
    p.add_argument("--line-length", type=int, default=100_000)
    a = p.parse_args()
    out = sys.stdout.buffer if a.out == "-" else open(a.out, "wb")
    with out:
        if a.pathological == "notes":
            notes(int(a.size_mb * MB), out)
        elif a.pathological:
            pathological(a.pathological, a.line_length, out)
        else:
            kind = PlainProgram if a.kind == "plain" else Program
            kind(a.seed, int(a.size_mb * MB), out).run()


if __name__ == "__main__":
    main()
