#!/usr/bin/env python3
"""Turns the opcode table (opcodes.tsv) into C++ rows for the decoder.

    generate_opcode_table.py opcodes.tsv opcode_corrections.tsv OUTPUT.inc

opcodes.tsv is kept as the shared table has it; each row of
opcode_corrections.tsv replaces the row of the same opcode and versions,
where real saves showed the shared table wrong.

Each row gives the opcode, the versions, the operand fields, the stack use,
the kind, the named rule (when the template starts with @name), the
template text and the same text cut into pieces (tokens and runs of plain
text), so that the renderer does not scan it at every use. The rules are listed once, as an enum, in the same output.
"""
import sys

OPERANDS = {"w": "kWord", "v": "kValue", "k": "kCount", "i": "kName", "s": "kBytes",
            "c": "kComment", "l4": "kLong", "f4": "kSingle", "f8": "kDouble",
            "q8": "kCurrency", "g": "kSignature", "fn": "kDefFn", "@inp": "kInputHead"}
VERSIONS = {"both": "kBothVersions", "4.5": "kOnly45", "7.1": "kOnly71"}
KINDS = {"E": "kExpression", "S": "kStatement", "L": "kListItem", "X": "kSilent", "LINE": "kLineHeader"}


# Template tokens become single control bytes, so the renderer finds them
# without scanning for several characters.
TOKENS = [("$1", 1), ("$2", 2), ("$3", 3), ("$4", 4), ("$5", 5), ("$6", 6), ("$7", 7), ("$8", 8),
          ("$9", 9), ("$*", 10), ("$R", 11), ("$A", 12), ("$B", 13), ("$Z", 14), ("{n}", 15),
          ("{t}", 16), ("{p}", 17), ("@callargs", 20), ("@P", 18), ("@A", 19)]


def encode(template):
    out, i = [], 0
    while i < len(template):
        for token, code in TOKENS:
            if template.startswith(token, i):
                out.append(chr(code))
                i += len(token)
                break
        else:
            out.append(template[i])
            i += 1
    return "".join(out)


MAX_PIECES = 9


def pieces(encoded):
    """Cuts an encoded template into pieces: a token, or a run of plain text
    as (0, begin, size)."""
    out, i = [], 0
    while i < len(encoded):
        if ord(encoded[i]) < 0x20:
            out.append((ord(encoded[i]), 0, 0))
            i += 1
        else:
            begin = i
            while i < len(encoded) and ord(encoded[i]) >= 0x20:
                i += 1
            out.append((0, begin, i - begin))
    return out


# The family of each named rule: the decoder hands a row of a rule to its
# family's function. A rule of no family stops the build.
FAMILIES = {
    "kLoop": ["line", "incline", "label", "end", "int", "string", "mark", "pi", "pe"],
    "kSeparators": ["colon", "raw"],
    "kLiterals": ["long", "hex", "hexl", "oct", "octl", "single", "double", "cur", "absent", "nolb", "conv"],
    "kNames": ["aref", "assign", "let"],
    "kDeclarations": ["astype", "member", "shared", "list", "common", "decl", "redim", "deftype", "erase",
                      "item"],
    "kBlocks": ["if", "else", "endproc", "exitproc", "onerror", "resume", "onjump", "case", "next"],
    "kProcedures": ["sig", "deffn", "comment", "include", "data"],
    "kPrint": ["phead", "printfile", "using"],
    "kInput": ["inputfile", "inputhead", "inputitem", "input", "lineinput"],
    "kFiles": ["open", "lock", "keysw"],
    "kGraphics": ["line0", "line1", "line2", "line3", "circle", "carg", "gput", "view"],
    "kQbx71": ["event", "move", "seek"],
}
FAMILY_OF = {rule: family for family, rules in FAMILIES.items() for rule in rules}

# Each template is followed by this many NUL bytes in the table, so that the
# decoder may copy its pieces in whole 16-byte blocks.
PADDING = 16


def ordered_pieces(cut, pops):
    """The pieces as text, $1, text, $2, ..., text (empty texts where none
    stands) when the template is plain text and $1 .. $pops, each once and
    in order; else None."""
    if [t for t, _, _ in cut if t != 0] != list(range(1, pops + 1)):
        return None
    out, want_text = [], True
    for piece in cut:
        if piece[0] == 0:
            out.append(piece)
            want_text = False
        else:
            if want_text:
                out.append((0, 0, 0))
            out.append(piece)
            want_text = True
    if want_text:
        out.append((0, 0, 0))
    return out if len(out) <= MAX_PIECES else None


def cxx_string(text, padding=0):
    out = []
    for ch in text:
        if ch == "\\" or ch == '"':
            out.append("\\" + ch)
        elif ord(ch) < 0x20:
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + "\\000" * padding + '"'


def read_rows(source):
    rows = []
    with open(source, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        if header[:6] != ["opcode", "versions", "operands", "pops", "kind", "template"]:
            sys.exit(f"{source}: unexpected columns {header[:6]}")
        for number, line in enumerate(f, start=2):
            line = line.rstrip("\n")
            if not line:
                continue
            cols = line.split("\t")
            if len(cols) < 6:
                sys.exit(f"{source}:{number}: too few columns")
            rows.append((number, cols))
    return rows


def correct(rows, corrections, source):
    """Each correction takes the place of the row of its opcode and versions;
    one that replaces no row is a mistake of the corrections file."""
    where = {(cols[0], cols[1]): i for i, (_, cols) in enumerate(rows)}
    for number, cols in corrections:
        key = (cols[0], cols[1])
        if key not in where:
            sys.exit(f"{source}:{number}: no row {cols[0]} ({cols[1]}) to correct")
        rows[where[key]] = (number, cols)
    return rows


def main():
    source, corrections, target = sys.argv[1], sys.argv[2], sys.argv[3]
    rows = correct(read_rows(source), read_rows(corrections), corrections)
    rules = set()
    out_rows = []
    for number, (op, versions, operands, pops, kind, template) in ((n, c[:6]) for n, c in rows):
        try:
            code = int(op, 16)
        except ValueError:
            sys.exit(f"{source}:{number}: bad opcode {op!r}")
        fields = [] if operands == "-" else operands.split(" ")
        for field in fields:
            if field not in OPERANDS:
                sys.exit(f"{source}:{number}: unknown operand field {field!r}")
        if len(fields) > 4:
            sys.exit(f"{source}:{number}: more than 4 operand fields")
        if pops == "*":
            pop_kind, pop_n = "kAll", 0
        elif pops.startswith("k"):
            pop_kind, pop_n = "kCountPlus", int(pops[2:]) if len(pops) > 1 else 0
        else:
            pop_kind, pop_n = "kFixed", int(pops)
        rule, text, family = "kNone", template, "kLoop"
        if template == "-":
            text = ""
        elif template.startswith("@"):
            name, _, text = template[1:].partition(" ")
            rules.add(name)
            rule = "k" + name[0].upper() + name[1:]
            if name not in FAMILY_OF:
                sys.exit(f"{source}:{number}: the rule @{name} belongs to no family")
            family = FAMILY_OF[name]
        encoded = encode(text)
        if len(encoded) > 255:
            sys.exit(f"{source}:{number}: template longer than 255 characters")
        cut = pieces(encoded)
        if len(cut) > MAX_PIECES:
            sys.exit(f"{source}:{number}: template of more than {MAX_PIECES} pieces")
        args_only = all(t == 0 or 1 <= t <= 9 for t, _, _ in cut)
        ordered = ordered_pieces(cut, int(pops)) if args_only and pops.isdigit() else None
        const_size = sum(n for t, _, n in cut if t == 0)
        if ordered is not None:
            cut = ordered
        piece_count = len(cut)
        cut += [(0, 0, 0)] * (MAX_PIECES - len(cut))
        shape = "kGeneric"
        if rule == "kNone" and pop_kind == "kFixed":
            if kind == "E" and encoded == "\x0f\x10":
                shape = "kVariable"
            elif kind == "E" and encoded == "\x11":
                shape = "kDigits"
            elif kind == "E" and args_only:
                shape = "kArgs"
            elif kind in ("S", "L") and args_only:
                shape = "kArgsText"
        elif rule in ("kInt", "kString", "kMark") and pop_kind == "kFixed" and pop_n == 0:
            shape = rule
        elif rule == "kIf" and pop_kind == "kFixed" and args_only:
            shape = "kIfText"
        elif rule in ("kPi", "kPe") and pop_kind == "kFixed" and args_only:
            shape = "kPrintText"
        elif rule == "kAssign" and pop_kind == "kFixed":
            shape = "kAssign"
        piece_list = ", ".join(f"{{{t}, {b}, {n}}}" for t, b, n in cut)
        ops = ", ".join("Operand::" + OPERANDS[f] for f in fields)
        words_only = all(f in ("w", "v", "k", "i") for f in fields)
        name_field = fields.index("i") if "i" in fields else 255
        count_field = fields.index("k") if "k" in fields else 255
        out_rows.append(f"    {{0x{code:04X}, {VERSIONS[versions]}, {{{ops}}}, {len(fields)}, "
                        f"{'true' if words_only else 'false'}, {name_field}, {count_field}, "
                        f"PopKind::{pop_kind}, {pop_n}, OpKind::{KINDS[kind]}, Rule::{rule}, "
                        f"{cxx_string(encoded, PADDING)}, {{{piece_list}}}, "
                        f"{piece_count}, "
                        f"{'true' if ordered is not None else 'false'}, {const_size}, Shape::{shape}, "
                        f"Family::{family}}},")
    with open(target, "w", encoding="utf-8") as out:
        out.write("// Generated from opcodes.tsv by generate_opcode_table.py: do not edit.\n")
        out.write("#define VERTO_QBSAVE_RULES \\\n")
        out.write(" \\\n".join(f"  X(k{r[0].upper()}{r[1:]})" for r in sorted(rules)) + "\n")
        out.write("#define VERTO_QBSAVE_ROWS \\\n")
        out.write(" \\\n".join(out_rows) + "\n")


if __name__ == "__main__":
    main()
