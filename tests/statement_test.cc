// What happens to a statement before its keyword is looked at: TYPE blocks,
// a leading line number, and the THEN and ELSE parts of an IF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/dispatcher.h"
#include "convert/statement.h"
#include "core/name_table.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

TEST(TypeBlock, RegisterRecordTypesDisappearWhole) {
  struct Case {
    const char* name;
    Lines source;
    Lines expected;
  } cases[] = {
      {"RegType",
       {"TYPE RegType", "   ax AS INTEGER", "   bx AS INTEGER", "END TYPE", "CLS 1"},
       {"CLS GRAPHICS"}},
      // A comment is no statement: it stays where its field line was.
      {"RegTypeX in lower case, two fields on one line, a comment",
       {"type regtypex", "   ax AS INTEGER: ds AS INTEGER", "   es AS INTEGER  ' segment", "end type",
        "CLS 2"},
       {"   ' segment", "CLS TEXT"}},
      {"indented block among other lines",
       {"x = 1", "  TYPE RegType", "    flags AS INTEGER", "  END TYPE", "y = 2"},
       {"x = 1", "y = 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    EXPECT_EQ(ConvertAll(run.ctx(), c.source), c.expected);
    EXPECT_EQ(run.ctx().program.inTypeBlock, 0);
    EXPECT_EQ(run.ctx().program.dropRegTypeBlock, 0);
  }
}

TEST(TypeBlock, OtherTypeBlocksAreWrittenAsReadWithoutConvertingFields) {
  TestRun run;
  // COUNT is a PowerBASIC-only word: outside a TYPE block it gets 249.
  Lines source = {"TYPE Point", "   x AS INTEGER", "   count AS INTEGER  ' how many",
                  "   CLS 1", "END TYPE", "count = 1"};
  Lines expected = {"TYPE Point", "   x AS INTEGER", "   count AS INTEGER  ' how many",
                    "   CLS 1", "END TYPE", "count249 = 1"};
  EXPECT_EQ(ConvertAll(run.ctx(), source), expected);
  EXPECT_EQ(run.ctx().program.inTypeBlock, 0);
}

TEST(TypeBlock, AnyEndClosesTheBlockAndEndsTheRemoval) {
  struct Case {
    const char* name;
    Lines source;
    Lines expected;
    int insideProcedure;
  } cases[] = {
      // The later statements must survive: a block left open for deletion
      // would remove the rest of the program.
      {"lone END closes a RegType block",
       {"TYPE RegType", "   ax AS INTEGER", "END", "CLS 1"},
       {"END", "CLS GRAPHICS"},
       0},
      {"END SUB closes a RegType block and is converted",
       {"SUB Foo", "TYPE RegType", "   ax AS INTEGER", "END SUB", "CLS 1"},
       {"SUB Foo", "END SUB", "CLS GRAPHICS"},
       0},
      {"END IF closes another block",
       {"TYPE Point", "   x AS INTEGER", "END IF", "count = 1"},
       {"TYPE Point", "   x AS INTEGER", "END IF", "count249 = 1"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    EXPECT_EQ(ConvertAll(run.ctx(), c.source), c.expected);
    EXPECT_EQ(run.ctx().program.inTypeBlock, 0);
    EXPECT_EQ(run.ctx().program.dropRegTypeBlock, 0);
    EXPECT_EQ(run.ctx().program.insideProcedure, c.insideProcedure);
  }
}

TEST(TypeBlock, LoneEndInsideABlockGets249WhenEndIsAPowerBasicWord) {
  TestRun run;
  AddName("END", run.ctx().run.pbOnlyNames, run.ctx().run.random);
  Lines out = ConvertAll(run.ctx(), {"TYPE Point", "   x AS INTEGER", "END", "   y AS INTEGER"});
  // The renamed END keeps at least one blank after it.
  EXPECT_EQ(out, (Lines{"TYPE Point", "   x AS INTEGER", "END249 ", "   y AS INTEGER"}));
  EXPECT_EQ(run.ctx().program.inTypeBlock, 0);
}

TEST(TypeBlock, LoneEndInsideABlockIsKeptWhenEndIsNoPowerBasicWord) {
  TestRun run;
  EXPECT_EQ(ConvertAll(run.ctx(), {"TYPE Point", "END"}), (Lines{"TYPE Point", "END"}));
  EXPECT_EQ(run.ctx().program.inTypeBlock, 0);
}

// In "10 CLS 1: 20 CLS 1" the 10 is skipped and the CLS after it converted, but the 20 begins a
// second statement, where a number is not skipped, so that CLS stays. A label such as "start:"
// ends at its colon, and the CLS after it is converted.
TEST(LineNumber, IsPassedOverOnlyOnTheFirstStatementOfALine) {
  ExpectEachLine({
      {"10 CLS 1", {"10 CLS GRAPHICS"}},
      {"  40 CLS 2", {"  40 CLS TEXT"}},
      {"20", {"20"}},
      {"30 IF A THEN 50", {"30 IF A THEN GOTO 50"}},
      {"10 CLS 1: 20 CLS 1", {"10 CLS GRAPHICS: 20 CLS 1"}},
      {"PRINT: 6 CLS 1", {"PRINT: 6 CLS 1"}},
      {"start: CLS 1", {"start: CLS GRAPHICS"}},
  });
}

TEST(IfWalk, LineNumbersAfterThenAndElseGetGoto) {
  ExpectEachLine({
      {"IF A THEN 100", {"IF A THEN GOTO 100"}},
      {"IF A THEN 100 ELSE 200", {"IF A THEN GOTO 100 ELSE GOTO 200"}},
      {"IF A THEN 1E2", {"IF A THEN GOTO 1E2"}},
      {"if a then 100 else 200", {"if a then GOTO 100 else GOTO 200"}},
      {"IF a THEN x = 1 ELSE 200", {"IF a THEN x = 1 ELSE GOTO 200"}},
      // 0 is no line number: nothing to go to.
      {"IF A THEN 0", {"IF A THEN 0"}},
      {"IF A THEN 1E2 ELSE 0", {"IF A THEN GOTO 1E2 ELSE 0"}},
  });
}

// Each part after THEN or ELSE is handled like a statement of its own, also along a chain of ELSE
// IF. The CLS argument shows which part was reached: 0 becomes SCREEN, 1 GRAPHICS and 2 TEXT.
TEST(IfWalk, StatementsAfterThenAndElseAreConverted) {
  ExpectEachLine({
      {"IF A > 1 THEN CLS 1 ELSE CLS 2", {"IF A > 1 THEN CLS GRAPHICS ELSE CLS TEXT"}},
      {"IF a > 1 AND b THEN CLS 1", {"IF a > 1 AND b THEN CLS GRAPHICS"}},
      {"IF a THEN CLS 1: CLS 2", {"IF a THEN CLS GRAPHICS: CLS TEXT"}},
      {"IF a THEN 100 ELSE CLS 0", {"IF a THEN GOTO 100 ELSE CLS SCREEN"}},
      {"IF a THEN CLS 1 ELSE IF b THEN CLS 2 ELSE CLS 0",
       {"IF a THEN CLS GRAPHICS ELSE IF b THEN CLS TEXT ELSE CLS SCREEN"}},
      // The walk goes on after the rewrite removed the call's arguments.
      {"IF a THEN CALL INTERRUPT(&H21, 0, 0) ELSE CLS 1",
       {"IF a THEN CALL INTERRUPT &H21 ELSE CLS GRAPHICS"}},
      {"ELSEIF B THEN CLS 1", {"ELSEIF B THEN CLS GRAPHICS"}},
      {"ELSE IF x THEN CLS 1", {"ELSE IF x THEN CLS GRAPHICS"}},
      {"ELSE IF x THEN 300", {"ELSE IF x THEN GOTO 300"}},
  });
}

// With nothing after THEN or ELSE the walk has to stop at the end of the line and leave it
// unchanged. A number after a lone ELSE is still a line to go to.
TEST(IfWalk, BlockIfAndAnElseAloneConvertNothingAfterTheirWord) {
  ExpectEachLine({
      {"IF A THEN", {"IF A THEN"}},
      {"ELSEIF B THEN", {"ELSEIF B THEN"}},
      {"ELSE", {"ELSE"}},
      {"ELSE 400", {"ELSE GOTO 400"}},
  });
}

// A ":" ends the IF statement, so a later ELSE is met either at the start of a statement or inside
// one that is not an IF. In both places what follows it is converted as after the ELSE of an IF.
// PCOPY turning into PAGECOPY shows that the word after ELSE was looked up.
TEST(IfWalk, TheStatementAfterAnElseIsConvertedWhereverTheElseStands) {
  ExpectEachLine({
      // A statement that begins with ELSE, after an IF that a ":" ended.
      {"ELSE CLS 1", {"ELSE CLS GRAPHICS"}},
      {"IF a THEN x = 1: ELSE PCOPY 1, 0", {"IF a THEN x = 1: ELSE PAGECOPY 1, 0"}},
      {"IF a THEN x = 1: else 100", {"IF a THEN x = 1: else GOTO 100"}},
      {"IF a THEN x = 1: ELSE IF b THEN CLS 2 ELSE CLS 1",
       {"IF a THEN x = 1: ELSE IF b THEN CLS TEXT ELSE CLS GRAPHICS"}},
      // A statement that an ELSE ends, and every ELSE after it.
      {"IF a THEN x = 1: y = 2 ELSE PCOPY 1, 0", {"IF a THEN x = 1: y = 2 ELSE PAGECOPY 1, 0"}},
      {"IF a THEN x = 1: y = 2 ELSE 100", {"IF a THEN x = 1: y = 2 ELSE GOTO 100"}},
      {"IF a THEN x = 1: CLS 1 ELSE CLS 2", {"IF a THEN x = 1: CLS GRAPHICS ELSE CLS TEXT"}},
      {"IF a THEN x = 1: CALL INTERRUPT(&H21, 0, 0) ELSE CLS 1",
       {"IF a THEN x = 1: CALL INTERRUPT &H21 ELSE CLS GRAPHICS"}},
      // A statement that a string left open ends.
      {"ELSE PCOPY 1, \"open", {"ELSE PAGECOPY 1, \"open"}},
      {"x = 1 ELSE CLS 2 + \"open", {"x = 1 ELSE CLS TEXT + \"open"}},
  });
}

TEST(IfWalk, AScreen13AfterALeadingElseCountsForTheHint) {
  TestRun run;
  ConvertLine(run.ctx(), "ELSE SCREEN 13");
  EXPECT_EQ(run.ctx().program.setsScreen13, 1);
}

// The lines of a block IF are converted one by one, and the bare IF and ELSE lines between them
// must not stop that.
TEST(IfWalk, BlockIfLinesBetweenConvertAsUsual) {
  TestRun run;
  Lines out = ConvertAll(run.ctx(), {"IF A THEN", "  CLS 2", "ELSE", "  CLS 1", "END IF"});
  EXPECT_EQ(out, (Lines{"IF A THEN", "  CLS TEXT", "ELSE", "  CLS GRAPHICS", "END IF"}));
}

// The inner IF lies within the part after the outer THEN, so both could claim its statement. The
// two comment lines, the added DIM and the $STACK note would each show a second pass. The quoted
// line in the comment is the source as read: it still has CLS 1 where the converted line has CLS
// GRAPHICS.
TEST(IfWalk, NestedIfConvertsItsStatementOnce) {
  // A STATIC statement converted a second time would write its two comment
  // lines again.
  ExpectEachLine({
      {"IF a THEN IF b THEN STATIC n AS INTEGER",
       {"'VERTO Ver 2 Comment: STATIC statement changed", "'IF a THEN IF b THEN STATIC n AS INTEGER",
        "IF a THEN IF b THEN STATIC n", "DIM n AS INTEGER"}},
      {"IF a THEN CLS 1 ELSE IF b THEN STATIC n",
       {"'VERTO Ver 2 Comment: STATIC statement changed",
        "'IF a THEN CLS 1 ELSE IF b THEN STATIC n", "IF a THEN CLS GRAPHICS ELSE IF b THEN STATIC n"}},
      {"IF a THEN IF b THEN VIEW PRINT",
       {"IF a THEN IF b THEN VIEW TEXT(1,1)-(pbvScrnCols, pbvScrnRows) "}},
      {"IF a THEN IF b THEN CLEAR , , 100",
       {"'QB: Added $STACK to set stack size.  You may want to DELETE CLEAR.",
        "IF a THEN IF b THEN CLEAR: $STACK 100"}},
      {"IF a THEN IF b THEN CLS 1 ELSE 20", {"IF a THEN IF b THEN CLS GRAPHICS ELSE GOTO 20"}},
  });
}

TEST(StatementWordTest, ThenAndElseActOnlyBeforeALineNumberInEveryMode) {
  // The word test answers THEN and ELSE without the dispatcher's tables
  // and the notes' test: no rewrite of either stage may have them as its
  // keyword, nor the notes look for them.
  for (bool screen13Option : {false, true}) {
    for (bool qbGraphics : {false, true}) {
      for (int screenMode : {-1, 0, 12, 13}) {
        TestRun run;
        Context& ctx = run.ctx();
        ctx.run.screen13Option = screen13Option;
        ctx.program.qbGraphics = qbGraphics;
        ctx.program.screenMode = screenMode;
        SCOPED_TRACE(std::to_string(screen13Option) + std::to_string(qbGraphics) +
                     std::to_string(screenMode));
        for (const char* word : {"THEN", "ELSE"}) {
          EXPECT_FALSE(KeywordMayRewrite(ctx, word)) << word;
          EXPECT_FALSE(NotedWordMatters(word, "", " 10")) << word;
          EXPECT_FALSE(NotedWordMatters(word, "ON", "")) << word;
        }
      }
    }
  }
  EXPECT_EQ(ThenOrElseFate(" 100"), WordFate::kConverted);
  EXPECT_EQ(ThenOrElseFate("\t.5"), WordFate::kConverted);
  EXPECT_EQ(ThenOrElseFate(" -1"), WordFate::kConverted);
  EXPECT_EQ(ThenOrElseFate(" PRINT 1"), WordFate::kAlone);
  EXPECT_EQ(ThenOrElseFate(""), WordFate::kAlone);
}

}  // namespace
}  // namespace verto::testing
