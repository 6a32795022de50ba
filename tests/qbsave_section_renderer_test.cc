// The lines a section's stream decodes to: line headers, the postfix stack
// and its parentheses, statements, PRINT and INPUT lists, comments, the
// version differences, and the lines that cannot be decoded.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "qbsave/decoder.h"
#include "support/binary_save_builder.h"

namespace verto::testing {
namespace {

using namespace std::string_literals;

// Opcodes used below, by what they do.
constexpr uint16_t kIndentWord = 0x0001, kIncluded1 = 0x0002, kIncluded2 = 0x0003, kLabel = 0x0004,
                   kLabelColumn = 0x0005, kColon = 0x0006, kVar = 0x000B, kAssign = 0x000C,
                   kDeclScalar = 0x000D, kArrayRef = 0x000E, kArrayAssign = 0x000F, kDeclArray = 0x0010,
                   kAsBuiltIn = 0x0016, kAsUser = 0x0015, kNoLower = 0x0018, kShared = 0x001A,
                   kRedim = 0x001C, kEndType = 0x001D, kType = 0x0020, kMember = 0x0019, kConst = 0x0023,
                   kDeclare = 0x0044, kElse = 0x0049, kEndIf = 0x0050, kGoto = 0x005B, kIfThen = 0x005D,
                   kBlockIf = 0x0061, kOnError = 0x0067, kPrintFile = 0x007D, kPoint = 0x0081,
                   kPoint2 = 0x0083, kInputFile = 0x0087, kInputEnd = 0x0088, kInputHead = 0x0089,
                   kFileNumber = 0x008A, kTab = 0x0090, kPrintSemi = 0x0092, kPrintEnd = 0x0093,
                   kItemComma = 0x0094, kItemSemi = 0x0095, kItemLast = 0x0096, kInclude = 0x0099,
                   kCircle = 0x009F, kCls = 0x00A3, kColor = 0x00A4, kErase = 0x00AC, kInputItem = 0x00B6,
                   kLine = 0x00BC, kLocate = 0x00C1, kOpen = 0x00C9, kData = 0x00A6, kRem = 0x00E3,
                   kUsing = 0x00FF, kPlus = 0x0100, kLeft = 0x012C, kEq = 0x0103, kLong = 0x0166,
                   kHex = 0x0167, kSingle = 0x016B, kParen = 0x016E, kTimes = 0x0170, kAbsent = 0x0172,
                   kMark = 0x0173, kNot = 0x0174, kMinus = 0x0178, kDim = 0x017D, kAsString = 0x017C,
                   kCircleStart = 0x0080;

// One stream to build and the lines it must decode to. `build` gets the builder as well as its
// module section because names and line numbers are registered on the builder, while opcodes go to
// the section. `version` comes last with a default, so just the QBX 7.1 cases spell it out.
struct LineCase {
  const char* what;
  std::function<void(BinarySaveBuilder&, BinarySaveSection&)> build;
  std::vector<std::string> lines;
  BinarySaveVersion version = BinarySaveVersion::kQB45;
};

// Build() runs after `build` has filled the section, so names registered along the way are in the
// file. An undecoded line fails the case by itself, even if its text were to match, and the
// message guards against an empty `lines` before it quotes the first one.
std::vector<std::string> ModuleLines(const LineCase& c) {
  BinarySaveBuilder b(c.version);
  c.build(b, b.Module());
  BinarySaveText text = DecodeBinarySave(b.Build());
  EXPECT_TRUE(text.ok) << c.what << ": " << text.error;
  EXPECT_TRUE(text.undecodedLines.empty()) << c.what << ": " << (text.lines.empty() ? "" : text.lines[0]);
  return text.lines.Strings();
}

// EXPECT rather than ASSERT, so one wrong case does not hide the results of those after it.
void ExpectCases(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) EXPECT_EQ(ModuleLines(c), c.lines) << c.what;
}

// The explicit cast lets computed values stand in braced uint16_t lists, where narrowing from
// unsigned does not compile. Bits above 16 are dropped, so a 32-bit value has to be split by the
// caller first.
uint16_t W(unsigned value) { return static_cast<uint16_t>(value); }

// A 32-bit operand as its two words.
BinarySaveSection& Long(BinarySaveSection& s, uint32_t bits) { return s.Op(kLong).Word(W(bits & 0xFFFF)).Word(W(bits >> 16)); }

// memcpy takes the float's bit pattern; a cast to uint32_t would convert the value and turn
// 57.2958 into 57. The low word goes first, as in Long.
BinarySaveSection& Single(BinarySaveSection& s, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return s.Op(kSingle).Word(W(bits & 0xFFFF)).Word(W(bits >> 16));
}

// The header opcodes start a new line themselves, so cases that use them need no Line() call
// before them.
TEST(QbsaveSectionRenderer, LineHeadersSetIndentLabelsAndIncludedLines) {
  ExpectCases({
      {"0000 indent from the top bits",
       [](BinarySaveBuilder& b, BinarySaveSection& s) { s.Line(4).Small(1).Op(kAssign, {b.Name("x")}); },
       {"    x = 1"}},
      {"an empty line keeps its indent spaces", [](BinarySaveBuilder&, BinarySaveSection& s) { s.Line(3).Line(0); },
       {"   ", ""}},
      {"0001 with a raw space count",
       [](BinarySaveBuilder& b, BinarySaveSection& s) { s.Op(kIndentWord, {7}).Op(kVar, {b.Name("y")}).Op(kAssign, {b.Name("x")}); },
       {"       x = y"}},
      {"0001 with the count in the top bits",
       [](BinarySaveBuilder& b, BinarySaveSection& s) { s.Op(kIndentWord, {3 << 10}).Small(0).Op(kAssign, {b.Name("x")}); },
       {"   x = 0"}},
      {"0004 alphanumeric label at column 0, one space before the statement",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // The third argument, 5, sets no padding here: the expected line has a single blank
         // between the colon and the statement.
         s.Op(kLabel, {0, b.Name("Start", 0x04)}, 5).Small(2).Op(kAssign, {b.Name("x")});
       },
       {"Start: x = 2"}},
      {"0004 numeric label without a colon, and a label alone",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // The label and the GOTO share one index, so both print as 10. The second kLabel ends the
         // first line, and as an alphanumeric name it gets the colon that the number goes without.
         uint16_t ten = b.LineNumber(10);
         s.Op(kLabel, {0, ten}).Op(kGoto, {ten}).Op(kLabel, {0, b.Name("Done")});
       },
       {"10 GOTO 10", "Done:"}},
      {"a separator right after a label follows the label's blank",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // The label leaves one blank and the separator then prints its colon, which is why the
         // expected text is `10 :` and not `10:`.
         s.Op(kLabel, {0, b.LineNumber(10)}).Op(kColon).Small(1).Op(kAssign, {b.Name("x")});
       },
       {"10 : x = 1"}},
      {"0005 pads the statement to its column",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // `L1:` takes 3 characters, so 5 blanks bring the statement to column 8.
         s.Op(kLabelColumn, {0, b.Name("L1"), 8}).Small(1).Op(kAssign, {b.Name("x")});
         // `LongLabel:` is 10 characters long and already past column 4, so the padding falls back
         // to one blank.
         s.Op(kLabelColumn, {0, b.Name("LongLabel"), 4}).Small(1).Op(kAssign, {b.Name("y")});
       },
       {"L1:     x = 1", "LongLabel: y = 1"}},
      {"0002/0003 included lines are counted, not printed",
       [](BinarySaveBuilder&, BinarySaveSection& s) {
         // The stored bytes hold the closing quote of the file name but not the opening one, which
         // comes from the decoder together with `$INCLUDE: `.
         s.Line().Comment(0, "").Op(kInclude).Bytes("QB.BI'");
         // The two included headers differ in length, one operand word against two. Reading either
         // with the wrong length would shift what follows, and the END on the last line would not
         // come out.
         s.Op(kIncluded1, {0}).Op(0x0046).Op(kIncluded2, {0, 0}).Op(0x0062, {0}).Line().Op(0x004E);
         // The count agrees with the two included lines written above; keep them in step when
         // adding another.
         s.SetIncludedCount(2);
       },
       {"'$INCLUDE: 'QB.BI'", "END"}},
  });
}

// Operands are pushed first and each operator takes its own from the top of the stack. Parentheses
// come from kParen, which wraps the top entry, and not from comparing precedences.
TEST(QbsaveSectionRenderer, ThePostfixStackPrintsExactlyTheStoredParentheses) {
  ExpectCases({
      {"x = (a + b) * c",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // After kPlus the stack holds `a + b`; kParen wraps it before c is pushed, so kTimes
         // joins `(a + b)` and `c`.
         s.Line().Op(kVar, {b.Name("a")}).Op(kVar, {b.Name("b")}).Op(kPlus).Op(kParen).Op(kVar, {b.Name("c")});
         s.Op(kTimes).Op(kAssign, {b.Name("x")});
       },
       {"x = (a + b) * c"}},
      {"redundant parentheses stay, none are added",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // b and 2 are joined by kTimes before kPlus sees them, so the product needs no
         // parentheses, while the two kParen around a both survive.
         s.Line().Op(kVar, {b.Name("a")}).Op(kParen).Op(kParen).Op(kVar, {b.Name("b")}).Small(2).Op(kTimes);
         s.Op(kPlus).Op(kAssign, {b.Name("x")});
       },
       {"x = ((a)) + b * 2"}},
      {"unary minus, NOT, suffixes and a function form",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t a = b.Name("a");
         s.Line().Small(1).Op(kMinus).Op(kAssign, {b.Name("TRUE")});
         // The third argument is the type suffix, 1 for `%`, and it is given on the reference and
         // on the assignment separately.
         s.Line().Op(kVar, {a}, 1).Op(kNot).Op(kAssign, {a}, 1);
         s.Line().Op(kVar, {b.Name("t")}, 5).Small(2).Op(kLeft).Op(kAssign, {b.Name("l")}, 5);
       },
       {"TRUE = -1", "a% = NOT a%", "l$ = LEFT$(t$, 2)"}},
      {"array element, call and assignment: the value comes first in 000F",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t m = b.Name("m");
         // The stack holds 9, i, 2. The operand 2 says how many subscripts to take from the top,
         // and what lies beneath them is the value to assign.
         s.Line().Small(9).Op(kVar, {b.Name("i")}).Small(2).Op(kArrayAssign, {2, m});
         s.Line().Op(kVar, {b.Name("i")}).Small(1).Op(kArrayRef, {2, m}).Op(kAssign, {b.Name("v")});
         // 0x8000 in place of a subscript count means the bare array name, printed without
         // parentheses, as LBOUND needs it.
         s.Line().Op(kArrayRef, {0x8000, m}).Op(0x0128).Op(kAssign, {b.Name("lo")});
       },
       {"m(i, 2) = 9", "v = m(i, 1)", "lo = LBOUND(m)"}},
      {"expressions over expressions, the bounds REDIM keeps, and names past 16 characters",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t n = b.Name("n"), m = b.Name("m"), t = b.Name("AVeryLongNameOfText"), k = b.Name("k");
         // Two entries for one dimension: `n + 1` becomes the lower bound and `(m * 2)` the upper
         // one.
         s.Line().Op(kVar, {n}).Small(1).Op(kPlus).Op(kVar, {m}).Small(2).Op(kTimes).Op(kParen);
         // The AS clause is stored after the bounds but before the array that uses them, so it
         // must be set aside or it would be counted as a bound. 30 is the string length and 26 the
         // column where AS starts.
         s.Op(kAsString, {0, 30, 26}).Op(kArrayRef, {2, b.Name("a")}).Op(kRedim);
         // Here the same count of 2 on an array reference gives two subscripts with a comma, since
         // no REDIM follows to turn them into bounds.
         s.Line().Op(kVar, {n}).Small(1).Op(kPlus).Small(2).Op(kArrayRef, {2, m}).Op(kVar, {t}, 5);
         s.Op(kVar, {k}).Small(1).Op(kPlus).Op(kLeft).Op(kPlus).Op(kParen).Op(kAssign, {b.Name("v")});
         // The stack order means the sum times the last operand, yet the text shows no parentheses
         // around the sum because none were stored. Adding them by precedence would change what
         // the editor displays.
         s.Line().Op(kVar, {t}).Op(kVar, {t}).Op(kPlus).Op(kVar, {t}).Op(kParen).Op(kTimes).Op(kAssign, {k});
       },
       {"REDIM a(n + 1 TO (m * 2)) AS STRING * 30", "v = (m(n + 1, 2) + LEFT$(AVeryLongNameOfText$, k + 1))",
        "k = AVeryLongNameOfText + AVeryLongNameOfText * (AVeryLongNameOfText)"}},
      {"literal forms",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // 100 would fit an INTEGER and so needs its `&`; 70000 on the next line can only be a
         // LONG and goes without.
         Long(s.Line(), 100).Op(kAssign, {b.Name("a")});
         Long(s.Line(), 70000).Op(kAssign, {b.Name("b")});
         s.Line().Op(kHex, {0x1A00}).Op(kAssign, {b.Name("c")});
         Single(s.Line(), 57.2958f).Op(kAssign, {b.Name("d")});
         s.Line().Int(40000).Op(kAssign, {b.Name("e")});
         // The inner quote is printed as stored, neither doubled nor dropped.
         s.Line().String("hi \"there").Op(kAssign, {b.Name("f")}, 5);
       },
       {"a = 100&", "b = 70000", "c = &H1A00", "d = 57.2958", "e = 40000", "f$ = \"hi \"there\""}},
  });
}

TEST(QbsaveSectionRenderer, StatementListsAndTheirSeparators) {
  ExpectCases({
      {"colons separate statements; an absent last argument leaves CLS's blank",
       [](BinarySaveBuilder&, BinarySaveSection& s) {
         // CLS is given an absent argument and keeps the blank meant for it, hence `CLS :`. DO on
         // the next line has no argument at all, so its colon follows directly.
         s.Line().Op(kAbsent).Op(kCls).Op(kColon).Op(0x004E);
         s.Line().Op(0x0046).Op(kColon).Op(0x0062, {0});
       },
       {"CLS : END", "DO: LOOP"}},
      {"positional lists drop trailing absent arguments",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // The operand counts stack entries, marks included: mark, 7, mark, 0 makes 4. Passing the
         // number of printed arguments instead would leave entries on the stack.
         s.Line().Op(kMark).Small(7).Op(kMark).Small(0).Op(kColor, {4});
         // An absent argument at the front keeps its comma, because the one after it would
         // otherwise move into first place. In the line below, the absent one is last and vanishes
         // with its comma.
         s.Line().Op(kAbsent).Op(kMark).Op(kVar, {b.Name("LEFTCOLUMN")}).Op(kLocate, {3});
         s.Line().Op(kMark).Small(5).Op(kAbsent).Op(kLocate, {3});
       },
       {"COLOR 7, 0", "LOCATE , LEFTCOLUMN", "LOCATE 5"}},
      {"CONST and DIM lists with AS columns and SHARED",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // No separator stands between the two assignments, so the second one continues the CONST
         // list with a comma instead of starting a statement.
         s.Line().Op(kConst).Small(1).Op(kAssign, {b.Name("A")}).Int(300).Op(kAssign, {b.Name("B")});
         // The 30 is the column of AS: `DIM SHARED SortArray(1 TO 43)` is 29 characters, so one
         // blank reaches it.
         s.Line().Op(kShared).Op(kDim, {0}).Small(1).Int(43).Op(kAsUser, {b.Name("SortType"), 30});
         s.Op(kDeclArray, {2, b.Name("SortArray")});
         s.Line().Op(kDim, {0}).Op(kAsBuiltIn, {1, 6}).Op(kDeclScalar, {b.Name("x")});
         // kNoLower fills the place of the lower bound, which keeps the count at 2 per dimension
         // while just the upper bound, 9, is printed.
         s.Op(kNoLower).Small(9).Op(kDeclArray, {2, b.Name("y")});
         // 12 is the length of the string. The stored column, 20, has already been passed when z
         // is printed at 24, so a single blank stands before AS.
         s.Op(kAsString, {0, 12, 20}).Op(kDeclScalar, {b.Name("z")});
       },
       {"CONST A = 1, B = 300", "DIM SHARED SortArray(1 TO 43) AS SortType",
        "DIM x AS INTEGER, y(9), z AS STRING * 12"}},
      {"REDIM lifts the AS clause stored above the bounds",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // 27 is again the column of AS, right after the 26 characters of `REDIM SHARED Snd(1 TO
         // 500)` and a blank.
         s.Line().Op(kShared).Small(1).Int(500).Op(kAsString, {6, 30, 27}).Op(kArrayRef, {2, b.Name("Snd")});
         s.Op(kRedim);
       },
       {"REDIM SHARED Snd(1 TO 500) AS STRING * 30"}},
      {"TYPE block: members take the AS clause that follows them",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line().Op(kType, {0, b.Name("SortType")});
         // The member comes before its clause here, the reverse of DIM. AS goes to column 14: two
         // blanks of indent and `Length` make 8 characters, so 6 blanks follow.
         s.Line(2).Op(kMember, {b.Name("Length")}).Op(kAsBuiltIn, {1, 14});
         s.Line().Op(kEndType, {0xFFFF});
       },
       {"TYPE SortType", "  Length      AS INTEGER", "END TYPE"}},
      {"single-line IF with ELSE; block IF",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t x = b.Name("x");
         s.Line().Op(kVar, {x}).Small(1).Op(kEq).Op(kIfThen, {0}).Small(2).Op(kAssign, {x});
         s.Op(kElse, {0}).Small(3).Op(kAssign, {x});
         // The same kElse that continued the IF on the previous line prints a bare ELSE when it is
         // first on its line.
         s.Line().Op(kVar, {x}).Op(kBlockIf, {0}).Line().Op(kElse, {0}).Line().Op(kEndIf);
       },
       {"IF x = 1 THEN x = 2 ELSE x = 3", "IF x THEN", "ELSE", "END IF"}},
      {"ON ERROR: a label, GOTO 0 and RESUME NEXT",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // The operand is a name index except for two reserved values: 0xFFFF prints GOTO 0 and
         // 0xFFFE prints RESUME NEXT.
         s.Line().Op(kOnError, {b.Name("Handler")}).Line().Op(kOnError, {0xFFFF}).Line().Op(kOnError, {0xFFFE});
       },
       {"ON ERROR GOTO Handler", "ON ERROR GOTO 0", "ON ERROR RESUME NEXT"}},
      {"OPEN with its mode and LEN; graphics points",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line().String("a.dat").Small(1).Op(kFileNumber).Op(kOpen, {0x0008});
         // Each point opcode takes the two coordinates below it, kPoint for the first corner and
         // kPoint2 for the one after the dash. The operand 1 of kLine adds the `B`.
         s.Line().Small(0).Small(0).Op(kPoint).Small(9).Small(9).Op(kPoint2).Op(kVar, {b.Name("c")}).Op(kLine, {1});
         // The absent entry between 5 and 3 holds the colour's place, so 3 stays the start angle
         // instead of sliding into the colour.
         s.Line().Small(1).Small(2).Op(kPoint).Small(5).Op(kAbsent).Small(3).Op(kCircleStart).Op(kCircle);
       },
       {"OPEN \"a.dat\" FOR APPEND AS #1", "LINE (0, 0)-(9, 9), c, B", "CIRCLE (1, 2), 5, , 3"}},
      {"DATA and REM are verbatim; REM has no column word",
       [](BinarySaveBuilder&, BinarySaveSection& s) {
         // The `s` suffix is needed: the second byte is a NUL, and as a plain C string the literal
         // would end there. The blank after the 2 belongs to the stored text and must come out.
         s.Line().Op(kData).Bytes("\x03\x00 1,\"a b\", 2 \x00"s);
         // The bytes 0D 05 and a blank expand to five blanks, so run-length text applies to REM as
         // it does to comments.
         s.Line().Op(kRem).Bytes("\x0D\x05 CDS MOUSE  ");
       },
       {"DATA 1,\"a b\", 2 ", "REM     CDS MOUSE  "}},
  });
}

TEST(QbsaveSectionRenderer, CallsCasesJumpsAndFileStatements) {
  ExpectCases({
      {"CALL with and without arguments; an implicit call with none leaves no blank",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t draw = b.Name("DrawBox");
         // The operand before the name is the argument count. With 0 the CALL form drops its
         // parentheses altogether.
         s.Line().Small(1).Op(kVar, {b.Name("x")}).Op(0x0037, {2, draw}).Op(kColon).Op(0x0037, {0, draw});
         s.Line().Op(0x0038, {0, draw}).Op(kColon).Small(2).Op(0x0038, {1, draw});
       },
       {"CALL DrawBox(1, x): CALL DrawBox", "DrawBox: DrawBox 2"}},
      {"implicit calls and array elements of several operands; NEXT lists",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t draw = b.Name("DrawBox"), m = b.Name("m"), i = b.Name("i"), j = b.Name("j");
         // `j + 2` is a single stack entry once kPlus has run, so four pushes and one operator
         // leave the 3 arguments the count names.
         s.Line().Small(1).Op(kVar, {i}).Op(kVar, {j}).Small(2).Op(kPlus).Op(0x0038, {3, draw});
         s.Line().Small(9).Op(kVar, {i}).Op(kVar, {j}).Small(2).Op(kArrayAssign, {3, m}, 1);
         s.Line().Op(kVar, {i}).Small(1).Small(3).Op(0x0056, {0, 0}).Op(kColon).Op(kVar, {i}).Op(0x0066, {0, 0});
         // Two NEXT opcodes with no separator between them merge into one `NEXT j, i`. On the line
         // before, a kColon divides FOR from NEXT, so those stay separate statements.
         s.Line().Op(kVar, {j}).Op(0x0066, {0, 0}).Op(kVar, {i}).Op(0x0066, {0, 0});
       },
       {"DrawBox 1, i, j + 2", "m%(i, j, 2) = 9", "FOR i = 1 TO 3: NEXT i", "NEXT j, i"}},
      {"SELECT CASE with items, ranges and IS",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line().Op(kVar, {b.Name("k")}).Op(0x0074, {0});
         // Each item opcode takes its own operands, one for a value or an IS test and two for a
         // range. The first one prints CASE and those that follow on the line add a comma.
         s.Line().Small(1).Op(0x003B).Small(3).Small(5).Op(0x003C).Small(9).Op(0x003F);
         s.Line().Op(0x003A).Line().Op(0x0052);
       },
       {"SELECT CASE k", "CASE 1, 3 TO 5, IS > 9", "CASE ELSE", "END SELECT"}},
      {"ON ... GOTO reads its label list; a separator at a column pads to it",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t one = b.Name("One"), two = b.Name("Two");
         // The 4 is the size of the label list in bytes, two words. `ON n GOTO One, Two:` ends at
         // 19 characters, so 0007 with column 21 puts two blanks before END.
         s.Line().Op(kVar, {b.Name("n")}).Op(0x0069, {4}).Words({one, two}).Op(0x0007, {21}).Op(0x004E);
       },
       {"ON n GOTO One, Two:  END"}},
      {"LINE INPUT from a file and with a prompt",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t l = b.Name("l");
         s.Line().Small(1).Op(kFileNumber).Op(kInputFile).Op(kVar, {l}, 5).Op(0x00C0, {0});
         // The 4 puts a semicolon after the prompt.
         s.Line().String("Name? ").Op(kVar, {l}, 5).Op(0x00C0, {0x4});
       },
       {"LINE INPUT #1, l$", "LINE INPUT \"Name? \"; l$"}},
      {"OPEN with ACCESS and LOCK; the comma form",
       [](BinarySaveBuilder&, BinarySaveSection& s) {
         // One operand word carries mode, access and lock together; the record length is pushed on
         // the stack and printed last.
         s.Line().String("d.dat").Small(2).Op(kFileNumber).Int(64).Op(0x00CA, {0x2304});
         // The comma form pushes its arguments in printed order, and the 1 has no kFileNumber
         // after it, so no `#` appears.
         s.Line().String("O").Small(1).String("x").Op(0x00CB);
       },
       {"OPEN \"d.dat\" FOR RANDOM ACCESS READ WRITE LOCK WRITE AS #2 LEN = 64", "OPEN \"O\", 1, \"x\""}},
      {"graphics GET and PUT",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t img = b.Name("img");
         s.Line().Small(0).Small(0).Op(kPoint).Small(9).Small(9).Op(kPoint2).Op(kArrayRef, {0x8000, img}).Op(0x00B4);
         s.Line().Small(5).Small(5).Op(kPoint).Op(kArrayRef, {0x8000, img}).Op(0x00B5, {4});
         // 0xFFFF says that no action was written, while 4 on the line above is XOR.
         s.Line().Small(5).Small(5).Op(kPoint).Op(kArrayRef, {0x8000, img}).Op(0x00B5, {0xFFFF});
       },
       {"GET (0, 0)-(9, 9), img", "PUT (5, 5), img, XOR", "PUT (5, 5), img"}},
      {"SUB parameters: arrays, BYVAL, AS types, a user type",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t sub = b.Name("Fill"), a = b.Name("a"), v = b.Name("v"), r = b.Name("r"), t = b.Name("RegType");
         // 24 is the size in bytes of the 12 words that follow: a head of 3, then 3 for each of
         // the 3 parameters. The last word of a parameter is a type code, as with 1 and 2, or the
         // index of a user type's name, as with t.
         s.Line().Op(kDeclare).Word(24).Words({sub, 0x0100, 3, a, 0x0600, 1, v, 0x3000, 2, r, 0x2000, t});
       },
       {"DECLARE SUB Fill (a%(), BYVAL v AS LONG, r AS RegType)"}},
  });
}

// No opcode for PRINT itself is needed: the first item or head of a list brings the word, and
// kItemLast or kPrintEnd closes the list.
TEST(QbsaveSectionRenderer, PrintListsPrintTheirHeadAndSeparators) {
  ExpectCases({
      {"items with ; and , and an open end",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line().Op(kVar, {b.Name("a")}).Op(kItemSemi).Op(kVar, {b.Name("b")}).Op(kItemComma);
         s.Op(kVar, {b.Name("c")}).Op(kItemLast);
         // kItemSemi already printed the semicolon, so kPrintEnd closes the list after it and
         // leaves the end open.
         s.Line().String("x").Op(kItemSemi).Op(kPrintEnd);
         // With no items before it, kPrintEnd still prints the word, and the empty list keeps its
         // blank before the colon.
         s.Line().Op(kPrintEnd).Op(kColon).Op(kPrintEnd);
       },
       {"PRINT a; b, c", "PRINT \"x\";", "PRINT : PRINT"}},
      {"TAB prints no ; of its own; a following 0092 does",
       [](BinarySaveBuilder&, BinarySaveSection& s) {
         s.Line().Small(5).Op(kTab).Op(kPrintSemi).String("x").Op(kItemLast);
       },
       {"PRINT TAB(5); \"x\""}},
      {"file number, USING, LPRINT and WRITE heads",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line().Small(1).Op(kFileNumber).Op(kPrintFile).Op(kVar, {b.Name("x")}).Op(kItemLast);
         s.Line().String("##.#").Op(kUsing).Op(kVar, {b.Name("x")}).Op(kItemLast);
         s.Line().Op(0x00C3).String("a").Op(kItemLast);
         // The word WRITE is set before the file number arrives, so kPrintFile must add to that
         // head and not start a PRINT.
         s.Line().Op(0x00FE).Small(2).Op(kFileNumber).Op(kPrintFile).Op(kVar, {b.Name("x")}).Op(kItemLast);
       },
       {"PRINT #1, x", "PRINT USING \"##.#\"; x", "LPRINT \"a\"", "WRITE #2, x"}},
      {"INPUT with a prompt and from a file",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         uint16_t a = b.Name("a");
         // The 5 puts a comma after the prompt, where a 4 in LINE INPUT gives a semicolon.
         s.Line().String("Baud rate: ").Op(kInputHead).Words({2, 0x5}).Op(kVar, {a}).Op(kInputItem).Op(kInputEnd);
         s.Line().Small(1).Op(kFileNumber).Op(kInputFile).Op(kVar, {a}).Op(kInputItem);
         s.Op(kVar, {b.Name("b")}).Op(kInputItem).Op(kInputEnd);
       },
       {"INPUT \"Baud rate: \", a", "INPUT #1, a, b"}},
  });
}

TEST(QbsaveSectionRenderer, CommentsKeepTheirColumnsAndStoredText) {
  ExpectCases({
      {"a comment first on its line starts at its column",
       [](BinarySaveBuilder&, BinarySaveSection& s) { s.Line(4).Comment(4, " note  "); },
       {"    ' note  "}},
      {"after a statement: padded to the column, or one blank past it",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // `x = 1` is 5 characters, so 7 blanks bring the `'` to column 12. `longname = 1` below
         // is 12 characters, past its column 4, and gets one blank.
         s.Line().Small(1).Op(kAssign, {b.Name("x")}).Comment(12, "one");
         s.Line().Small(1).Op(kAssign, {b.Name("longname")}).Comment(4, "two");
       },
       {"x = 1       'one", "longname = 1 'two"}},
      {"run-length bytes expand",
       [](BinarySaveBuilder&, BinarySaveSection& s) { s.Line().Comment(0, "\x0D\x06=end"); },
       {"'======end"}},
      {"metacommands follow their comment",
       [](BinarySaveBuilder&, BinarySaveSection& s) { s.Line().Comment(0, "").Op(0x0022, {0}); },
       {"'$DYNAMIC"}},
  });
}

TEST(QbsaveSectionRenderer, VersionsDifferInEraseSignaturesAndTheStringSuffix) {
  // Writes the same two-parameter DECLARE in either layout: 9 words for 4.5, and 11 for 7.1, where
  // each record ends with an extra word. The size in bytes is computed from the block, so it stays
  // right for both: 18 or 22.
  auto declare = [](BinarySaveBuilder& b, BinarySaveSection& s, bool qbx71) {
    uint16_t foo = b.Name("Foo"), x = b.Name("x"), y = b.Name("y");
    std::vector<uint16_t> block = {foo, 0x0100, 2, x, 0x2000, 1};
    if (qbx71) block.push_back(0);
    // The elements need one common type for the braced list to be deduced, hence the casts. The
    // code for `$` moves from 5 to 6 in 7.1, where 5 is CURRENCY.
    for (uint16_t w : {y, uint16_t{0x0200}, static_cast<uint16_t>(qbx71 ? 6 : 5)}) block.push_back(w);
    if (qbx71) block.push_back(0);
    s.Line().Op(kDeclare).Word(W(block.size() * 2));
    for (uint16_t w : block) s.Word(w);
  };
  ExpectCases({
      {"4.5 ERASE pops its count",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line().Op(kArrayRef, {0x8000, b.Name("a")}).Op(kArrayRef, {0x8000, b.Name("b")}).Op(kErase, {2});
       },
       {"ERASE a, b"}},
      {"7.1 ERASE comes once per array",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // Each ERASE takes one array and the two are printed as one statement, because no
         // separator stands between them.
         s.Line().Op(kArrayRef, {0x8000, b.Name("a")}).Op(kErase).Op(kArrayRef, {0x8000, b.Name("b")}).Op(kErase);
       },
       {"ERASE a, b"},
       BinarySaveVersion::kQBX71},
      {"4.5 signature records have 3 words, suffix 5 is $",
       [&](BinarySaveBuilder& b, BinarySaveSection& s) { declare(b, s, false); },
       {"DECLARE SUB Foo (x AS INTEGER, y$)"}},
      {"7.1 signature records have 4 words, suffix 6 is $",
       [&](BinarySaveBuilder& b, BinarySaveSection& s) { declare(b, s, true); },
       {"DECLARE SUB Foo (x AS INTEGER, y$)"},
       BinarySaveVersion::kQBX71},
      {"7.1 suffix 5 is CURRENCY's @",
       [](BinarySaveBuilder& b, BinarySaveSection& s) { s.Line().Small(1).Op(kAssign, {b.Name("c")}, 5); },
       {"c@ = 1"},
       BinarySaveVersion::kQBX71},
      {"DECLARE FUNCTION with a suffix, ALIAS and no parameters",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // The flag word combines FUNCTION, ALIAS, the suffix code 1 for `%` and, from bit 10 up,
         // the alias length 4. The block is 10 bytes: three words and the four letters of PEEK.
         uint16_t f = b.Name("Peek2");
         s.Line().Op(kDeclare).Word(10).Words({f, W(0x0200 | 0x0080 | 1 | (4 << 10)), 0}).Raw("PEEK");
       },
       {"DECLARE FUNCTION Peek2% ALIAS \"PEEK\" ()"}},
  });
}

// Readings that real saves corrected, each with the words a real save holds
// or their shape.
TEST(QbsaveSectionRenderer, ReadingsCorrectedByRealSaves) {
  ExpectCases({
      {"a comment's ' lands on its column after the blank of a separator",
       [](BinarySaveBuilder&, BinarySaveSection& s) {
         // `    CASE IS = 2:` is 16 characters and the separator's blank makes 17, the stored
         // column. Adding the usual blank before a comment as well would put the `'` one too far
         // right.
         s.Line(4).Small(2).Op(0x003D).Op(kColon).Comment(17, "DES");
       },
       {"    CASE IS = 2: 'DES"}},
      {"a comment's ' lands on its column after the padding of 0007",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line().Op(kGoto, {b.Name("PrintChoices")}).Op(kColon).Op(kGoto, {b.Name("Beg")});
         // The text before it ends at 28, so 0007 adds 4 blanks to reach 32 and the comment then
         // starts there with no further blank.
         s.Op(0x0007, {32}).Comment(32, "print");
       },
       {"GOTO PrintChoices: GOTO Beg:    'print"}},
      {"0007 pads before ELSE as before any statement",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line(4).Op(kVar, {b.Name("insaver")}).Small(1).Op(0x0171).Op(kIfThen, {0});
         // The line is 34 characters long up to the colon, and column 36 leaves two blanks before
         // ELSE.
         s.Op(kGoto, {b.Name("boc")}).Op(0x0007, {36}).Op(kElse, {0}).Op(0x0055, {0});
       },
       {"    IF insaver <> 1 THEN GOTO boc:  ELSE EXIT DEF"}},
      {"a statement whose list is empty keeps its blank before a separator",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         s.Line().Op(0x00A2, {0}).Op(kColon).Op(kGoto, {b.LineNumber(5)});
       },
       {"CLOSE : GOTO 5"}},
      {"VIEW SCREEN's corners are four plain operands",
       [](BinarySaveBuilder&, BinarySaveSection& s) {
         // The corners come without kPoint. The two marks stand for the absent colour and border
         // and print nothing, as they are last.
         s.Line().Int(28).Int(17).Int(97).Int(86).Op(kMark).Op(kMark).Op(0x00F7);
       },
       {"VIEW SCREEN (28, 17)-(97, 86)"}},
      {"VIEW with its corners, an absent colour and a border",
       [](BinarySaveBuilder&, BinarySaveSection& s) {
         // Here the mark takes the colour's place and keeps its comma, because the border follows
         // it.
         s.Line().Small(1).Small(2).Small(3).Small(4).Op(kMark).Small(7).Op(0x00F3);
       },
       {"VIEW (1, 2)-(3, 4), , 7"}},
      {"LSET and RSET: the value is pushed first, the target last",
       [](BinarySaveBuilder& b, BinarySaveSection& s) {
         // 0011 turns the variable on top into `dta.nam`, leaving the value beneath it; LSET then
         // prints the two in reverse of their stack order.
         s.Line().String("").Op(kVar, {b.Name("dta")}).Op(0x0011, {b.Name("nam")}).Op(0x00C4);
         s.Line().Op(kVar, {b.Name("v")}, 5).Op(kVar, {b.Name("f")}, 5).Op(0x00E6);
       },
       {"LSET dta.nam = \"\"", "RSET f$ = v$"}},
  });
}

// VIEW's corners are four operands: a VIEW with fewer is marked, not
// printed as a VIEW that would not compile.
TEST(QbsaveSectionRenderer, AViewWithoutItsFourCornersIsMarked) {
  BinarySaveBuilder b;
  b.Module().Line().Small(1).Small(2).Op(0x00F7).Line().Op(0x004E);
  BinarySaveText text = DecodeBinarySave(b.Build());
  // A line that cannot be decoded does not fail the file: `ok` stays true, the line's index,
  // counted from 0, is listed, and its text says why. The next line header starts afresh, so END
  // still decodes.
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.undecodedLines, (std::vector<size_t>{0}));
  EXPECT_NE(text.lines[0].find("fewer than its four corners"), std::string::npos) << text.lines[0];
  EXPECT_EQ(text.lines[1], "END");
}

// A stored CR or LF would split the printed line, and a NUL ends a comment
// in the editor: such lines are marked, wherever the byte stands.
TEST(QbsaveSectionRenderer, StoredLineEndsAndNulsMarkTheLine) {
  // The offending byte is last, at offsets from 0 to 16, so a check that covers just the start of
  // the text would miss some. In the final one the 0D opens a run of three `=` and it is the line
  // feed after it that counts.
  const std::string texts[] = {"\r", "ab\n", "0123456789xyz\r", "0123456789abcdef\n", "run\x0D\x03=\n"};
  for (const std::string& t : texts) {
    for (bool comment : {false, true}) {
      BinarySaveBuilder b;
      BinarySaveSection& s = b.Module().Line();
      if (comment) {
        s.Comment(0, t);
      } else {
        // Suffix 5 makes this `a$`, a string assignment that would decode if the text held no such
        // byte.
        s.String(t).Op(kAssign, {b.Name("a")}, 5);
      }
      s.Line().Op(0x004E);
      BinarySaveText text = DecodeBinarySave(b.Build());
      ASSERT_TRUE(text.ok) << text.error;
      EXPECT_EQ(text.undecodedLines, (std::vector<size_t>{0})) << (comment ? "comment " : "string ") << t;
      EXPECT_EQ(text.lines[1], "END");
    }
  }
  BinarySaveBuilder b;
  // The length 11 keeps the NUL that a plain literal would lose. The second comment shares the
  // first ten characters and must stay unmarked, which shows that the NUL alone is the cause.
  b.Module().Line().Comment(0, std::string("0123456789\0", 11)).Line().Comment(0, "0123456789 plain");
  BinarySaveText text = DecodeBinarySave(b.Build());
  EXPECT_EQ(text.undecodedLines, (std::vector<size_t>{0}));
  EXPECT_EQ(text.lines[1], "'0123456789 plain");
}

// The message must name the form it met, so that a maintainer can add it once its text is known.
// That number comes from the first operand word or, for 0196, from the opcode's own parameter.
TEST(QbsaveSectionRenderer, StatementsWhoseStoredFormIsNotKnownAreMarkedNotGuessed) {
  struct Case {
    BinarySaveVersion version;
    uint16_t opcode;
    std::vector<uint16_t> operands;
    unsigned param;
    const char* says;
  };
  const Case cases[] = {
      {BinarySaveVersion::kQB45, 0x00B8, {1}, 0, "KEY ON, OFF or LIST: the form 1"},
      {BinarySaveVersion::kQBX71, 0x0196, {}, 1, "EVENT ON or OFF: the form 1"},
      {BinarySaveVersion::kQBX71, 0x0198, {2}, 0, "MOVENEXT or MOVEPREVIOUS: the form 2"},
      {BinarySaveVersion::kQBX71, 0x019F, {1, 0}, 0, "SEEKEQ, SEEKGE or SEEKGT: the form 1"},
  };
  for (const Case& c : cases) {
    BinarySaveBuilder b(c.version);
    BinarySaveSection& s = b.Module().Line();
    // Of these statements this one alone is given an operand on the stack; without it the line
    // might be marked for a different reason than its form.
    if (c.opcode == 0x0198) s.Small(1);
    s.Op(c.opcode, {}, c.param);
    for (uint16_t w : c.operands) s.Word(w);
    s.Line().Op(0x004E);
    BinarySaveText text = DecodeBinarySave(b.Build());
    ASSERT_TRUE(text.ok) << text.error;
    EXPECT_NE(text.lines[0].find(c.says), std::string::npos) << text.lines[0];
    EXPECT_EQ(text.undecodedLines, (std::vector<size_t>{0}));
    EXPECT_EQ(text.lines[1], "END");
  }
}

}  // namespace
}  // namespace verto::testing
