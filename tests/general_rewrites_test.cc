// The rewrites of statements that are neither declarations, calls nor
// screen-13 graphics: what each makes of its statement and which state it
// leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

// The tests compare whole lines, so spacing counts: the COMMON and SHARED notes have a blank after
// the apostrophe, the STATIC and CLEAR notes have none.
constexpr const char* kClearNote = "'QB: Added $STACK to set stack size.  You may want to DELETE CLEAR.";
constexpr const char* kCommonNote = "' VERTO Ver 2 Comment: COMMON statement changed";
constexpr const char* kStaticNote = "'VERTO Ver 2 Comment: STATIC statement changed";
constexpr const char* kSharedNote = "' VERTO Ver 2 Comment: SHARED statement changed";

// The mode ends as 13, 0, or -1 for other modes such as 1 and 12. Without the option nothing
// changes, not even for $SCREEN 1. With it, SCREEN 13 followed by SCREEN 12 goes from 13 to -1 and
// puts the note ahead of the line. Graphics support comes from the directive: $SCREEN 1 sets it to
// 1, SCREEN 1 leaves it at 0.
TEST(ScreenRewrite, ModeStatementsSetScreenModeAndGraphicsSupport) {
  struct Case {
    int screen13;
    Lines before;
    const char* source;
    Lines expected;
    int screenMode;
    int qbGraphics;
  } cases[] = {
      {0, {}, "SCREEN 13", {"SCREEN 13"}, 0, 0},
      {0, {}, "$SCREEN 1", {"$SCREEN 1"}, 0, 0},
      {1, {}, "SCREEN 13", {"SCREEN13"}, 13, 0},
      {1, {}, "screen 13", {"SCREEN13"}, 13, 0},
      // Only the mode number goes; the other arguments stay.
      {1, {}, "SCREEN 13, 0, 1", {"SCREEN13, 0, 1"}, 13, 0},
      // Leaving mode 13 is noted: the rewrites follow the file's order.
      {1, {"SCREEN 13"}, "SCREEN 0", {kScreenModeNote, "SCREEN0"}, 0, 0},
      {1, {"SCREEN 13"}, "SCREEN 12", {kScreenModeNote, "SCREEN 12"}, -1, 0},
      {1, {"SCREEN 13"}, "SCREEN 13", {"SCREEN13"}, 13, 0},
      {1, {}, "SCREEN 1", {"SCREEN 1"}, -1, 0},
      // The directive only tells the mode and disappears.
      {1, {}, "$SCREEN 13", {}, 13, 0},
      {1, {"SCREEN 13"}, "$SCREEN 0", {}, 0, 0},
      {1, {}, "$SCREEN 1", {}, -1, 1},
      {1, {}, "$SCREEN 12", {}, -1, 1},
      // Graphics support, once asked for, stays for the rest of the run.
      {1, {"$SCREEN 1"}, "SCREEN 13", {"SCREEN13"}, 13, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + (c.screen13 ? " with /SCREEN13" : " without /SCREEN13") +
                 (c.before.empty() ? "" : " after " + c.before[0]));
    TestRun run;
    run.ctx().run.screen13Option = c.screen13;
    // The output of these lines is dropped; they are converted for the state they leave, so they
    // must pass through the same context first.
    ConvertAll(run.ctx(), c.before);
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
    EXPECT_EQ(run.ctx().program.screenMode, c.screenMode);
    EXPECT_EQ(run.ctx().program.qbGraphics, c.qbGraphics);
    // The option belongs to the run: if leaving mode 13 cleared it, a later SCREEN 13 would no
    // longer be rewritten.
    EXPECT_EQ(run.ctx().run.screen13Option, c.screen13);
  }
}

// The word goes together with the blanks after it, so "IS > 5" leaves "> 5" and "IS>=20" leaves
// ">=20". In "CASE f(1, IS), 2" the comma before it is inside parentheses, so no item begins
// there.
TEST(CaseIsRewrite, DropsTheIsThatBeginsAnyItemOfTheList) {
  ExpectEachLine({
      {"CASE IS > 5", {"CASE > 5"}},
      {"  case is < 0", {"  case < 0"}},
      {"CASE IS <> x: y = 1", {"CASE <> x: y = 1"}},
      // An item begins after CASE or after a comma outside parentheses.
      {"CASE 1, IS > 5", {"CASE 1, > 5"}},
      {"CASE IS < 0, 5, Is >= 20", {"CASE < 0, 5, >= 20"}},
      {"CASE 7 to 9,IS>=20", {"CASE 7 to 9,>=20"}},
      {"CASE f(1, IS), 2", {"CASE f(1, IS), 2"}},
      {"CASE \"IS\", IS > q&", {"CASE \"IS\", > q&"}},
      {"CASE 1, 2 ' IS", {"CASE 1, 2 ' IS"}},
      {"CASE 1 TO 3", {"CASE 1 TO 3"}},
      {"CASE ELSE", {"CASE ELSE"}},
      {"SELECT CASE x", {"SELECT CASE x"}},
  });
}

// Only a literal 0, 1 or 2 is replaced. The keyword's letter case and the blanks before the number
// stay, and a variable or another number passes through.
TEST(ClsRewrite, NamesTheScreenPartToClear) {
  ExpectEachLine({
      {"CLS 0", {"CLS SCREEN"}},
      {"CLS 1", {"CLS GRAPHICS"}},
      {"CLS 2", {"CLS TEXT"}},
      {"CLS  2", {"CLS  TEXT"}},
      {"cls 1", {"cls GRAPHICS"}},
      {"CLS", {"CLS"}},
      {"CLS 3", {"CLS 3"}},
      {"CLS n", {"CLS n"}},
  });
}

// The first two arguments must be empty: "CLEAR 1000, , 2000" stays. The text after the second
// comma is copied with its leading blank, which gives "$STACK 2000" but "$STACK4096". The note
// goes ahead of the whole line, even when CLEAR is its second statement.
TEST(ClearRewrite, StackSizeBecomesStackMetastatementWithANote) {
  ExpectEachLine({
      {"CLEAR , , 2000", {kClearNote, "CLEAR: $STACK 2000"}},
      // No blank in the source, none added.
      {"CLEAR ,,4096", {kClearNote, "CLEAR: $STACK4096"}},
      {"  x = 1: CLEAR , , 512", {kClearNote, "  x = 1: CLEAR: $STACK 512"}},
      {"CLEAR", {"CLEAR"}},
      {"CLEAR 1000", {"CLEAR 1000"}},
      {"CLEAR 1000, , 2000", {"CLEAR 1000, , 2000"}},
  });
}

// COMMON becomes SHARED, and a name typed with AS gets a DIM line first, then stands bare in the
// list. The rest of a COMMON or SHARED line, such as "x = 1: y = 2" or a comment, is written
// before the SHARED line. STATIC stays in its place, but an array loses its size: b(5) becomes
// b().
TEST(DeclarationComments, CommonStaticAndSharedQuoteTheLineInTheirOwnForm) {
  ExpectEachLine({
      // COMMON and SHARED: apostrophe, blank, the whole prepared line.
      {"COMMON SHARED a$, n AS INTEGER",
       {kCommonNote, "'  COMMON SHARED a$, n AS INTEGER", "DIM n AS INTEGER", "SHARED a$,  n"}},
      {"x = 1: COMMON b: y = 2", {kCommonNote, "'  x = 1: COMMON b: y = 2", "x = 1: y = 2", "SHARED b"}},
      {"  COMMON b, c", {kCommonNote, "'  COMMON b, c", "  SHARED b,  c"}},
      {"SHARED a, b", {kSharedNote, "'  SHARED a, b", "SHARED a,  b"}},
      {"  SHARED a   ' note", {kSharedNote, "'  SHARED a   ' note", "  ' note", "  SHARED a"}},
      // STATIC: apostrophe, the line without leading blank and comment.
      {"STATIC b(5), c   ' keep", {kStaticNote, "'STATIC b(5), c   ", "STATIC b(),  c   ' keep"}},
      {"  STATIC c", {kStaticNote, "'STATIC c", "  STATIC c"}},
      {"x = 1: STATIC c: y = 2", {kStaticNote, "'x = 1: STATIC c: y = 2", "x = 1: STATIC c: y = 2"}},
  });
}

// The parentheses go and the equals sign becomes a comma. The flag is set only by a rewritten
// assignment; a line already in the statement form leaves it at 0.
TEST(RegRewrite, RegisterAssignmentBecomesRegStatement) {
  struct Case {
    const char* source;
    Lines expected;
    int registerSupportUsed;
  } cases[] = {
      {"REG(1) = x", {"REG 1, x"}, 1},
      {"reg(2) = &H4C00", {"reg 2, &H4C00"}, 1},
      {"REG(%AX) = v + 1", {"REG %AX, v + 1"}, 1},
      {"y = 1: REG(3) = y", {"y = 1: REG 3, y"}, 1},
      {"REG 1, x", {"REG 1, x"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
    EXPECT_EQ(run.ctx().program.registerSupportUsed, c.registerSupportUsed);
  }
}

// The two rows around TO are copied as text, so names work like numbers: "5 TO 20" gives (1,
// 5)-(pbvScrnCols, 20). One row without TO only gets TEXT for PRINT. The window forms end in a
// blank that the expected lines must keep.
TEST(ViewPrintRewrite, BecomesTextWindowInAnyLetterCase) {
  ExpectEachLine({
      {"VIEW PRINT", {"VIEW TEXT(1,1)-(pbvScrnCols, pbvScrnRows) "}},
      {"VIEW PRINT 5 TO 20", {"VIEW TEXT(1, 5)-(pbvScrnCols, 20) "}},
      {"VIEW PRINT top TO bottom", {"VIEW TEXT(1, top)-(pbvScrnCols, bottom) "}},
      {"view print 2 to 10", {"view TEXT(1, 2)-(pbvScrnCols, 10) "}},
      {"View Print", {"View TEXT(1,1)-(pbvScrnCols, pbvScrnRows) "}},
      {"VIEW PRINT: CLS 1", {"VIEW TEXT(1,1)-(pbvScrnCols, pbvScrnRows) : CLS GRAPHICS"}},
      {"VIEW PRINT 5", {"VIEW TEXT 5"}},
      {"VIEW (0,0)-(10,10)", {"VIEW (0,0)-(10,10)"}},
  });
}

// The statement's effect is the type recorded for each letter. A later statement overwrites only
// the letters it names: DEFSNG A-L, N-Z after DEFINT A-Z leaves M as INTEGER.
TEST(DefTypeRewrite, RecordsEveryLetterAndRangeOfTheList) {
  struct Case {
    Lines before;
    const char* source;
    const char* type;
    const char* letters;  // the letters that get the type; the others keep SINGLE
  } cases[] = {
      {{}, "DEFINT A-Z", "INTEGER", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {{}, "DEFSTR S", "STRING", "S"},
      {{}, "DEFINT A-C, X-Z", "INTEGER", "ABCXYZ"},
      {{}, "DEFLNG I-N", "LONG", "IJKLMN"},
      {{}, "DEFDBL D, F-G, Q", "DOUBLE", "DFGQ"},
      {{}, "defstr a-c, z", "STRING", "ABCZ"},
      {{}, "DEFSTR A - B", "STRING", "AB"},
      {{"DEFINT A-Z"}, "DEFSNG A-L, N-Z", "INTEGER", "M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    ConvertAll(run.ctx(), c.before);
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), (Lines{c.source})) << "the statement stays as it was";
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      bool typed = std::string(c.letters).find(letter) != std::string::npos;
      // A is at index 1 and Z at 26. The letters outside the list are checked too, which catches a
      // range that reaches too far.
      EXPECT_EQ(run.ctx().program.defTypes[static_cast<size_t>(letter - 'A' + 1)],
                typed ? c.type : "SINGLE")
          << "letter " << letter;
    }
  }
}

// One run serves all the lines, because the flag set by the first must outlast the later ones.
TEST(PcopyRewrite, BecomesPageCopyAndAsksForGraphicsSupport) {
  TestRun run;
  EXPECT_EQ(ConvertLine(run.ctx(), "PCOPY 1, 0"), (Lines{"PAGECOPY 1, 0"}));
  EXPECT_EQ(run.ctx().program.qbGraphics, 1);
  EXPECT_EQ(ConvertLine(run.ctx(), "  x = 1: pcopy 2, 1"), (Lines{"  x = 1: PAGECOPY 2, 1"}));
  ConvertLine(run.ctx(), "CLS 1");
  EXPECT_EQ(run.ctx().program.qbGraphics, 1) << "graphics support stays asked for";
}

// Names are compared whole, in any letter case, so Interrupted% stays. A declaration alone on its
// line leaves no output line; one between other statements takes a separator with it, giving "x =
// 1: y = 2".
TEST(DeclareRewrite, InterruptAndAbsoluteDeclarationsAreRemoved) {
  ExpectEachLine({
      // Their calls become CALL INTERRUPT and QBABSOLUTE.
      {"DECLARE SUB ABSOLUTE (a AS INTEGER, b AS INTEGER)", {}},
      {"Declare Sub Absolute (a AS INTEGER)", {}},
      {"DECLARE FUNCTION Absolute% (x)", {"DECLARE FUNCTION Absolute% (x)"}},
      {"DECLARE SUB INTERRUPT (intnum AS INTEGER, inregs AS RegType, outregs AS RegType)", {}},
      {"DECLARE SUB INTERRUPTX (intnum AS INTEGER, inregs AS RegTypeX, outregs AS RegTypeX)", {}},
      {"declare sub interrupt (n AS INTEGER)", {}},
      {"x = 1: DECLARE SUB INTERRUPT (n AS INTEGER): y = 2", {"x = 1: y = 2"}},
      {"DECLARE SUB Foo ()", {"DECLARE SUB Foo ()"}},
      {"DECLARE FUNCTION Interrupted% (n AS INTEGER)", {"DECLARE FUNCTION Interrupted% (n AS INTEGER)"}},
  });
}

// The message needs a real statement, which may stand inside an IF; the words in a comment or a
// string do not count. With /SCREEN13 already given there is nothing to tell.
TEST(ScreenRewrite, WithoutTheSwitchTheRunSaysTheProgramSetsScreen13) {
  struct Case {
    Lines program;
    std::vector<std::string> switches;
    bool told;
  } cases[] = {
      {{"SCREEN 13", "PSET (1, 1)"}, {}, true},
      {{"IF x THEN SCREEN 13"}, {}, true},
      {{"SCREEN 12"}, {}, false},
      {{"' SCREEN 13", "PRINT \"SCREEN 13\""}, {}, false},
      {{"SCREEN 13"}, {"/SCREEN13"}, false},
  };
  const std::string line = "P.BAS sets SCREEN 13: convert it with /SCREEN13 to rewrite its graphics.\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program[0]);
    TestRun run;
    std::string source;
    for (const std::string& l : c.program) source += l + "\r\n";
    std::vector<std::string> args = c.switches;
    args.push_back("P.BAS");
    ASSERT_EQ(run.Run(args, "P.BAS", source), 0);
    const std::string& out = run.console().out();
    if (c.told) {
      // With output shorter than the message, the unsigned subtraction below would wrap round and
      // substr would throw.
      ASSERT_GE(out.size(), line.size());
      EXPECT_EQ(out.substr(out.size() - line.size()), line) << "the last line of the run";
    } else {
      EXPECT_EQ(out.find("sets SCREEN 13"), std::string::npos);
    }
  }
}

// LOCAL goes with the blanks before it, while those after it stay: "on  local\terror" becomes
// "on\terror". Each removal adds its own note, so the IF line with two handlers gets two. Without
// ERROR after it, the word is kept as local249.
TEST(OnLocalErrorRewrite, LocalGoesWithItsBlanksAndTheLineIsNoted) {
  // LOCAL is a word of the test tables: the expression pass makes it
  // LOCAL249 first, and the rewrite still knows it.
  const std::string note =
      "'VERTO Ver 2 Comment: ON LOCAL ERROR is now ON ERROR: the handler is no longer local to "
      "its procedure.";
  ExpectEachLine({
      {"ON LOCAL ERROR GOTO Handler", {note, "ON ERROR GOTO Handler"}},
      {"on  local\terror resume next", {note, "on\terror resume next"}},
      {"IF x THEN ON LOCAL ERROR GOTO 0 ELSE ON LOCAL ERROR RESUME NEXT",
       {note, note, "IF x THEN ON ERROR GOTO 0 ELSE ON ERROR RESUME NEXT"}},
      {"10 ON LOCAL ERROR GOTO 0: x = 1", {note, "10 ON ERROR GOTO 0: x = 1"}},
      // Other ON statements, and LOCAL elsewhere, keep their words.
      {"ON ERROR GOTO 0", {"ON ERROR GOTO 0"}},
      {"ON local GOTO 10, 20", {"ON local249 GOTO 10, 20"}},
      {"x = local: ON x GOSUB 10", {"x = local249 : ON x GOSUB 10"}},
  });
}

}  // namespace
}  // namespace verto::testing
