// Which rewrite a statement reaches by its keyword, under which switches
// and state, and which statements go on to the graphics stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

// Feeds statements and short programs through ConvertLine, ConvertAll and ConvertProgram and
// compares the exact output lines, along with the state that later statements depend on. Screen
// mode, the procedure flag and the default types carry over from line to line within one context.
// Tables with independent rows therefore build a new TestRun per row, while tests about the state
// itself send their lines through a single one. The last test converts a whole fixture program, so
// the rewrites also have to work together.
constexpr const char* kClearNote = "'QB: Added $STACK to set stack size.  You may want to DELETE CLEAR.";

// The sources are in lower case and inserted words come out in upper case, so an expected line
// shows what was rewritten: "if a then 100" keeps its own words and gains GOTO. An empty list
// means that the statement leaves no output line at all.
TEST(Dispatcher, KeywordsInLowerCaseReachTheirRewrite) {
  struct Case {
    const char* source;
    Lines expected;
  } cases[] = {
      {"if a then 100", {"if a then GOTO 100"}},
      {"elseif b then cls 2", {"elseif b then cls TEXT"}},
      {"call interrupt(&H21, 0, 0)", {"call INTERRUPT &H21"}},
      {"case is > 5", {"case > 5"}},
      {"cls 1", {"cls GRAPHICS"}},
      {"clear , , 100", {kClearNote, "clear: $STACK 100"}},
      {"const k = 1", {"SHARED  k", "k = 1"}},
      {"common shared zz",
       {"' VERTO Ver 2 Comment: COMMON statement changed", "'  common shared zz", "SHARED zz"}},
      {"static c", {"'VERTO Ver 2 Comment: STATIC statement changed", "'static c", "STATIC c"}},
      {"shared q", {"' VERTO Ver 2 Comment: SHARED statement changed", "'  shared q", "SHARED q"}},
      {"dim shared a(2)", {"dim a(2)", "SHARED a()"}},
      {"redim shared a(n)", {"redim a(n)", "SHARED a()"}},
      {"reg(1) = x", {"reg 1, x"}},
      {"view print", {"view TEXT(1,1)-(pbvScrnCols, pbvScrnRows) "}},
      {"pcopy 1, 0", {"PAGECOPY 1, 0"}},
      {"type regtype", {}},
      {"declare sub interrupt (n AS INTEGER)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

TEST(Dispatcher, LowerCaseKeywordsChangeTheState) {
  TestRun run;
  // All lines go through this one context in order, because each check reads state left by the
  // lines before it.
  Context& ctx = run.ctx();
  ctx.run.screen13Option = true;
  EXPECT_EQ(ConvertLine(ctx, "screen 13"), (Lines{"SCREEN13"}));
  EXPECT_EQ(ctx.program.screenMode, 13);
  ConvertLine(ctx, "sub Foo");
  EXPECT_EQ(ctx.program.insideProcedure, 1);
  ConvertLine(ctx, "end sub");
  EXPECT_EQ(ctx.program.insideProcedure, 0);
  ConvertLine(ctx, "defstr s");
  // The default types are indexed by letter with A at 1, so S, the nineteenth letter, is entry 19.
  EXPECT_EQ(ctx.program.defTypes[19], "STRING");
  // The mode was 13 until here. A $SCREEN with another number turns it to -1 and sets qbGraphics
  // as well; SCREEN 12 in the switch test below also gives -1, but leaves qbGraphics at 0.
  ConvertLine(ctx, "$screen 1");
  EXPECT_EQ(ctx.program.screenMode, -1);
  EXPECT_EQ(ctx.program.qbGraphics, 1);
}

// The word after CALL is matched as a keyword of its own. INTERRUPT and INTERRUPTX both come out
// as INTERRUPT with just the first argument, while Foo matches nothing and stays as written. A
// line that ends right after CALL must come back unchanged, and after a colon the next statement
// is converted as usual.
TEST(Dispatcher, CallDispatchesTheNameAfterIt) {
  struct Case {
    const char* source;
    Lines expected;
  } cases[] = {
      {"CALL INTERRUPT(&H21, 0, 0)", {"CALL INTERRUPT &H21"}},
      {"CALL INTERRUPTX(&H10, 0, 0)", {"CALL INTERRUPT &H10"}},
      {"CALL Foo(1, 2)", {"CALL Foo(1, 2)"}},
      // Nothing after CALL: its terminator matches no entry.
      {"CALL", {"CALL"}},
      {"CALL: CLS 1", {"CALL: CLS GRAPHICS"}},
      {"x = 1: CALL", {"x = 1: CALL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

TEST(Dispatcher, ScreenStatementsNeedTheScreen13Switch) {
  struct Case {
    const char* name;
    int screen13;
    Lines source;
    Lines expected;
    // The mode after the last source line: 13 while the screen-13 rewrites apply, -1 once another
    // mode has ended them, 0 when the switch was off and the statement had no effect.
    int screenMode;
  } cases[] = {
      {"switch off: SCREEN 13 and the graphics after it unchanged", 0,
       {"SCREEN 13", "CLS", "COLOR 14"},
       {"SCREEN 13", "CLS", "COLOR 14"},
       0},
      {"switch off: $SCREEN stays a statement", 0, {"$SCREEN 13", "CLS"}, {"$SCREEN 13", "CLS"}, 0},
      {"switch on: the graphics after SCREEN 13 converted", 1,
       {"SCREEN 13", "CLS", "COLOR 14"},
       {"SCREEN13", "CLS13 BackGround%", "COLOR13 14,BackGround%"},
       13},
      {"switch on: another mode ends the screen-13 rewrites", 1,
       {"SCREEN 13", "SCREEN 12", "CLS"},
       {"SCREEN13", kScreenModeNote, "SCREEN 12", "CLS"},
       -1},
      {"switch on: $SCREEN 13 without a SCREEN statement", 1,
       {"$SCREEN 13", "CLS"},
       {"CLS13 BackGround%"},
       13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    // Set before the first line, because SCREEN and $SCREEN act on the switch when they are met:
    // with 0 the mode stays 0, and the CLS and COLOR after them are left as they are.
    run.ctx().run.screen13Option = c.screen13;
    EXPECT_EQ(ConvertAll(run.ctx(), c.source), c.expected);
    EXPECT_EQ(run.ctx().program.screenMode, c.screenMode);
    EXPECT_EQ(run.ctx().program.qbGraphics, 0);
  }
}

// CLS 1 and CLS 2 get their final form from the CLS rewrite and stop there. Without an argument,
// or with 0 or 3, the statement goes on to the graphics stage, which replaces it and drops the
// argument, so CLS 3 gives the same line as CLS.
TEST(Dispatcher, ClsGoesOnToScreen13GraphicsUnlessItsArgumentIs1Or2) {
  struct Case {
    const char* source;
    Lines expected;
  } cases[] = {
      {"CLS", {"CLS13 BackGround%"}},
      {"CLS 0", {"CLS13 BackGround%"}},
      {"CLS 3", {"CLS13 BackGround%"}},
      {"CLS 1", {"CLS GRAPHICS"}},
      {"CLS 2", {"CLS TEXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    run.ctx().run.screen13Option = true;
    // Converted just for the mode it sets; its own output is checked in the switch test above.
    ConvertLine(run.ctx(), "SCREEN 13");
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

TEST(Dispatcher, OnlySomeEntriesGoOnToTheGraphicsStage) {
  // With the removal flag of a register-record block set by hand, the
  // graphics stage deletes whatever statement reaches it; what is left
  // shows where each entry ended the conversion.
  struct Case {
    const char* source;
    // An empty list means that the whole statement reached the graphics stage. In the STATIC row
    // the notes and the DIM line remain but "STATIC n" is gone, since that line alone went on to
    // the stage; the COMMON row keeps its SHARED line.
    Lines expected;
  } cases[] = {
      {"STATIC n AS INTEGER",
       {"'VERTO Ver 2 Comment: STATIC statement changed", "'STATIC n AS INTEGER", "DIM n AS INTEGER"}},
      {"TYPE Point", {}},
      {"DECLARE SUB Foo ()", {}},
      {"CLS", {}},
      {"CLS 0", {}},
      {"PRINT x", {}},
      {"x = 1", {}},
      {"CLS 1", {"CLS GRAPHICS"}},
      {"CLS 2", {"CLS TEXT"}},
      {"CASE IS > 1", {"CASE > 1"}},
      {"CLEAR , , 10", {kClearNote, "CLEAR: $STACK 10"}},
      {"COMMON n AS INTEGER",
       {"' VERTO Ver 2 Comment: COMMON statement changed", "'  COMMON n AS INTEGER", "DIM n AS INTEGER",
        "SHARED n"}},
      {"DIM a(5)", {"DIM a(5)"}},
      {"END IF", {"END IF"}},
      {"SUB Foo", {"SUB Foo"}},
      {"REG(1) = x", {"REG 1, x"}},
      {"VIEW PRINT 1 TO 5", {"VIEW TEXT(1, 1)-(pbvScrnCols, 5) "}},
      {"DEFINT A-Z", {"DEFINT A-Z"}},
      {"PCOPY 1, 0", {"PAGECOPY 1, 0"}},
      {"IF a THEN 10", {"IF a THEN GOTO 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    run.ctx().program.dropRegTypeBlock = true;
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

TEST(Dispatcher, EndFormsChangeNothingButEndSubAndFunctionLeaveTheProcedure) {
  struct Step {
    const char* source;
    int insideProcedure;
  } steps[] = {
      {"SUB Foo (a AS INTEGER)", 1},
      {"END IF", 1},
      {"END SELECT", 1},
      {"END", 1},
      {"END SUB", 0},
      {"FUNCTION Bar%", 1},
      {"END FUNCTION", 0},
      {"DECLARE SUB Baz ()", 0},
      {"DECLARE FUNCTION Qux% ()", 0},
  };
  // One run takes all the steps, since the flag has to persist: END IF, END SELECT and a plain END
  // leave it at 1 inside Foo, and the two DECLARE lines, though they contain SUB and FUNCTION,
  // must not raise it again.
  TestRun run;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.source);
    EXPECT_EQ(ConvertLine(run.ctx(), step.source), (Lines{step.source}));
    EXPECT_EQ(run.ctx().program.insideProcedure, step.insideProcedure);
  }
}

TEST(Dispatcher, ProgramOfTheseStatementsConvertsWithItsSupportLines) {
  // PCOPY asks for the graphics library lines, the register field
  // assignment for the register equates.
  Lines source = CrLfLines(Fixture("statements_program.BAS"));
  Lines expected = GraphicsLibraryLines();
  Lines rest = {
      "%AX = 1 : %BX = 2 : %CX = 3 : %DX = 4",
      "%SI = 5 : %DI = 6 : %BP = 7 : %DS = 8",
      "%ES = 9 : %FLAGS = 0",
      "' SHAPES.BAS - draws a few boxes and reports them",
      "DECLARE SUB Report (n AS INTEGER)",
      "DEFINT A-Z",
      "TYPE Box",
      "   x AS INTEGER",
      "   count AS INTEGER",
      "END TYPE",
      "SHARED  LIMIT, SIZE",
      "LIMIT = 10: SIZE = LIMIT * 2",
      "' VERTO Ver 2 Comment: COMMON statement changed",
      "'  COMMON SHARED total AS LONG, names$()",
      "DIM total AS LONG",
      "SHARED total,  names$()",
      "DIM b AS Box",
      "DIM grid(LIMIT), title AS STRING * 8",
      "SHARED grid(),  title,  note",
      kClearNote,
      "CLEAR: $STACK 2000",
      " ",
      "CLS TEXT",
      "VIEW TEXT(1, 2)-(pbvScrnCols, 24) ",
      "SELECT CASE b.x",
      "CASE > SIZE",
      "  PAGECOPY 1, 0",
      "CASE ELSE",
      "  CLS GRAPHICS",
      "END SELECT",
      "REG %AX, &H4C00",
      "CALL INTERRUPT &H21",
      "IF b.x THEN GOTO 100 ELSE CLS SCREEN",
      "100 Report 1",
      "END",
      " ",
      "SUB Report (n AS INTEGER)",
      "'VERTO Ver 2 Comment: STATIC statement changed",
      "'STATIC calls AS INTEGER, seen(5)",
      "  STATIC calls,  seen()",
      "  DIM calls AS INTEGER",
      "' VERTO Ver 2 Comment: SHARED statement changed",
      "'  SHARED title AS STRING * 8",
      "  SHARED title",
      "  HALF = 2",
      "  calls = calls + n \\ HALF",
      "END SUB",
  };
  // The library lines come before the register equates, and both before the program's own first
  // comment. The whole list is compared, so a support block in the wrong place fails as well as a
  // missing one.
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(ConvertProgram(source), expected);
}

}  // namespace
}  // namespace verto::testing
