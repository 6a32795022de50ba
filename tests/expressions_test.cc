// The expression pass: the "249" suffix, renamed functions and NOT,
// VARSEG and VARPTR on strings, and POINT in screen 13.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/name_table.h"
#include "core/run_error.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

using Case = SetupCase;

void ExpectAll(const Case* begin, const Case* end, bool screen13 = false) {
  ExpectAfterSetup(begin, end, screen13 ? 1 : 0);
}

TEST(Expressions, RenamedFunctionsAndNot) {
  const Case cases[] = {
      {{}, "x = SADD(a$)", {"x = STRPTR(a$)"}},
      {{}, "x = sadd(a$)", {"x = STRPTR(a$)"}},
      {{}, "p& = SSEGADD(a$)", {"p& = STRPTR32(a$)"}},
      {{}, "s = SSEG(a$)", {"s = STRSEG(a$)"}},
      {{}, "y! = CVSMBF(b$)", {"y! = CVMS(b$)"}},
      {{}, "d# = CVDMBF(c$)", {"d# = CVMD(c$)"}},
      {{}, "e$ = MKSMBF$(y!)", {"e$ = MKMS$(y!)"}},
      {{}, "b$ = MKDMBF$(d#)", {"b$ = MKMD$(d#)"}},
      {{}, "f$ = MKSMBF(y!)", {"f$ = MKSMBF(y!)"}},
      {{}, "IF NOT done THEN x = 1", {"IF ISFALSE done THEN x = 1"}},
      {{}, "x% = NOT y%", {"x% = ISFALSE y%"}},
      {{}, "WHILE not(eof(1)) AND NOT x", {"WHILE ISFALSE(eof(1)) AND ISFALSE x"}},
      // A replacement brings exactly one blank of its own.
      {{}, "z = (SADD(a$))", {"z = ( STRPTR(a$))"}},
      {{}, "z =   SADD(a$)", {"z = STRPTR(a$)"}},
      {{}, "PRINT \"SADD(a$)\"", {"PRINT \"SADD(a$)\""}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Expressions, VarsegAndVarptrChangeOnlyOnVariableLengthStrings) {
  const char* kSeg = "'VERTO Ver 2 Comment: VARSEG changed TO STRSEG.";
  const char* kPtr = "'VERTO Ver 2 Comment: VARPTR changed TO STRPTR.";
  const Case cases[] = {
      {{}, "s = VARSEG(a$)", {kSeg, "s = STRSEG(a$)"}},
      {{}, "p = VARPTR(a$)", {kPtr, "p = STRPTR(a$)"}},
      {{}, "p = varptr(a$)", {kPtr, "p = STRPTR(a$)"}},
      {{}, "p = VARPTR(x%)", {"p = VARPTR(x%)"}},
      {{}, "p = VARPTR(x)", {"p = VARPTR(x)"}},
      {{}, "p = VARPTR(buf(1))", {"p = VARPTR(buf(1))"}},
      {{"DIM f AS STRING * 8"}, "p = VARPTR(f)", {"p = VARPTR(f)"}},
      // A declared fixed-length string stays, even when written with "$".
      {{"DIM f AS STRING * 8"}, "p = VARPTR(f$)", {"p = VARPTR(f$)"}},
      {{"DIM n AS STRING"}, "p = VARPTR(n)", {kPtr, "p = STRPTR(n)"}},
      {{"DEFSTR S"}, "p = VARPTR(s)", {kPtr, "p = STRPTR(s)"}},
      {{"DEFSTR S"}, "p = VARSEG(t)", {"p = VARSEG(t)"}},
      {{}, "p = VARPTR(n$(3))", {kPtr, "p = STRPTR(n$(3))"}},
      {{}, "q = VARSEG(n$(3))", {kSeg, "q = STRSEG(n$(3))"}},
      {{"DIM r AS PointType"}, "p = VARPTR(r)", {"p = VARPTR(r)"}},
      {{},
       "DEF SEG = VARSEG(a$): p = VARPTR(a$)",
       {kSeg, kPtr, "DEF SEG = STRSEG(a$): p = STRPTR(a$)"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Expressions, PowerBasicOnlyNamesGet249BeforeTheirSuffix) {
  // The test tables hold COUNT, MAX, LEFT, ... and BIN$ among the
  // function names.
  const Case cases[] = {
      {{}, "x = count% + 1", {"x = count249% + 1"}},
      {{}, "x = count + 1", {"x = count249 + 1"}},
      {{}, "x = COUNT& * 2", {"x = COUNT249& * 2"}},
      // Before ")" no blank is added; before anything else written without a
      // blank, one is.
      {{}, "PRINT (count)", {"PRINT (count249)"}},
      {{}, "count%=1", {"count249% =1"}},
      {{}, "PRINT count%; 1", {"PRINT count249% ; 1"}},
      {{}, "x = MAX(a, b)", {"x = MAX249 (a, b)"}},
      {{}, "x = MAX(count, 2)", {"x = MAX249 (count249 , 2)"}},
      // The ":" that ends the line counts as such a token.
      {{}, "x = count", {"x = count249 "}},
      {{}, "x = count: y = 1", {"x = count249 : y = 1"}},
      {{}, "y$ = BIN$(3)", {"y$ = BIN249$ (3)"}},
      {{}, "y$ = bin$ (3)", {"y$ = bin249$ (3)"}},
      // BIN$ is listed with its suffix: BIN alone is not a listed name.
      {{}, "x = BIN(3)", {"x = BIN(3)"}},
      {{}, "x = LEFT(a$, 2)", {"x = LEFT249 (a$, 2)"}},
      {{},
       "x$ = LEFT$(a$, 2) + RIGHT$(a$, 1) + UCASE$(a$)",
       {"x$ = LEFT$(a$, 2) + RIGHT$(a$, 1) + UCASE$(a$)"}},
      {{}, "x$ = left$(a$, 2)", {"x$ = left$(a$, 2)"}},
      {{}, "PRINT \"count\"", {"PRINT \"count\""}},
      {{}, "countx = 1", {"countx = 1"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Expressions, ExemptNamesStayWhateverTheTablesHold) {
  TestRun run;
  for (const char* name : {"LEFT$", "RIGHT$", "UCASE$"}) {
    AddName(name, run.ctx().run.pbOnlyFunctionNames, run.ctx().run.random);
  }
  EXPECT_EQ(ConvertLine(run.ctx(), "x$ = LEFT$(a$, 2) + RIGHT$(a$, 1) + ucase$(a$)"),
            Lines({"x$ = LEFT$(a$, 2) + RIGHT$(a$, 1) + ucase$(a$)"}));
}

TEST(Expressions, Screen13NamesGet249OnlyInScreen13) {
  const Case cases[] = {
      {{"SCREEN 13"}, "ForeGround = 1", {"ForeGround249 = 1"}},
      {{"SCREEN 13"}, "x = lprx% + 1", {"x = lprx249% + 1"}},
      {{"SCREEN 12"}, "ForeGround = 1", {"ForeGround = 1"}},
      {{}, "ForeGround = 1", {"ForeGround = 1"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), true);
  // Without /SCREEN13 the mode is not followed.
  const Case withoutSwitch[] = {{{"SCREEN 13"}, "ForeGround = 1", {"ForeGround = 1"}}};
  ExpectAll(std::begin(withoutSwitch), std::end(withoutSwitch), false);
}

TEST(Expressions, PointInScreen13ByItsArguments) {
  const Case cases[] = {
      {{"SCREEN 13"}, "c = POINT(x, y)", {"c = POINT13?(x, y)"}},
      {{"SCREEN 13"}, "c = point (x, y)", {"c = POINT13? (x, y)"}},
      {{"SCREEN 13"}, "v = POINT(0)", {"v = LPRXYINFO%(0)"}},
      // Any later comma of the statement counts, inside parentheses or not.
      {{"SCREEN 13"}, "x = f(POINT(0), 1)", {"x = f( POINT13?(0), 1)"}},
      {{"SCREEN 13"}, "v = POINT(0): LOCATE 1, 2", {"v = LPRXYINFO%(0): LOCATE 1, 2"}},
      {{"SCREEN 13"}, "v = POINT(0) ' a, b", {"v = LPRXYINFO%(0) ' a, b"}},
      // The search stops at the first comma: a statement that ends in a ":"
      // after a tab (no ":" token of its own) has its comma before that.
      {{"SCREEN 13"}, "c = POINT(1, 2)\t: x = 1", {"c = POINT13?(1, 2)\t: x = 1"}},
      {{"SCREEN 13"}, "c = POINT(1, 2) + POINT(0): x = 1", {"c = POINT13?(1, 2) + LPRXYINFO%(0): x = 1"}},
      {{"SCREEN 12"}, "c = POINT(x, y)", {"c = POINT(x, y)"}},
      {{}, "c = POINT(x, y)", {"c = POINT(x, y)"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), true);
  const Case withoutSwitch[] = {{{"SCREEN 13"}, "c = POINT(x, y)", {"c = POINT(x, y)"}}};
  ExpectAll(std::begin(withoutSwitch), std::end(withoutSwitch), false);
}

TEST(Expressions, PointSearchThatMeetsNoCommaOrEndIsError9) {
  TestRun run;
  run.ctx().run.screen13Option = true;
  ConvertLine(run.ctx(), "SCREEN 13");
  try {
    ConvertLine(run.ctx(), "v = POINT(0)\t: x = 1");
    FAIL() << "the search ran past the line's tokens";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kSubscriptOutOfRange);
  }
}

TEST(Expressions, ARegisterRecordNamedAfterAPowerBasicWordKeepsItsFields) {
  // A program's "reg" becomes "reg249", but a record declared as reg is
  // recorded by that name, so its fields still become REG statements.
  TestRun run;
  AddName("REG", run.ctx().run.pbOnlyNames, run.ctx().run.random);
  EXPECT_EQ(ConvertLine(run.ctx(), "DIM reg AS RegType, n AS INTEGER"), Lines{"DIM n AS INTEGER"});
  EXPECT_EQ(run.ctx().program.registerVariables.names(), std::vector<std::string>{"REG"});
  EXPECT_EQ(ConvertLine(run.ctx(), "reg.ax = 1"), Lines{"REG %AX, 1"});
  EXPECT_EQ(ConvertLine(run.ctx(), "x = reg.bx"), Lines{"x = REG(%BX)"});
  EXPECT_EQ(ConvertLine(run.ctx(), "reg = 5"), Lines{"reg249 = 5"});
  // A name the source wrote with 249 is recorded as written.
  ConvertLine(run.ctx(), "DIM reg249 AS RegType");
  EXPECT_EQ(run.ctx().program.registerVariables.names(),
            (std::vector<std::string>{"REG", "REG249"}));
  // The renamed token now names a record itself, which asks for the equates.
  run.ctx().program.registerSupportUsed = false;
  EXPECT_EQ(ConvertLine(run.ctx(), "reg = 5"), Lines{"reg249 = 5"});
  EXPECT_EQ(run.ctx().program.registerSupportUsed, 1);
}

TEST(Expressions, PointerNotesGoToTheSupportFileOncePerRunInTheirOrder) {
  Lines output =
      ConvertProgram({"p = VARPTR(a$)", "s = VARSEG(b$)", "p = VARPTR(c$)", "s = VARSEG(d$)"});
  EXPECT_EQ(output, Lines({
                        "' VARPTR was possibly used on a string",
                        "'",
                        "'",
                        "' VARSEG was possibly used on a string",
                        "'VERTO Ver 2 Comment: VARPTR changed TO STRPTR.",
                        "p = STRPTR(a$)",
                        "'VERTO Ver 2 Comment: VARSEG changed TO STRSEG.",
                        "s = STRSEG(b$)",
                        "'VERTO Ver 2 Comment: VARPTR changed TO STRPTR.",
                        "p = STRPTR(c$)",
                        "'VERTO Ver 2 Comment: VARSEG changed TO STRSEG.",
                        "s = STRSEG(d$)",
                    }));
}

TEST(Expressions, NoNoteWithoutAChange) {
  EXPECT_EQ(ConvertProgram({"p = VARPTR(x%)", "s = VARSEG(y)"}),
            Lines({"p = VARPTR(x%)", "s = VARSEG(y)"}));
}

}  // namespace
}  // namespace verto::testing
