// CALL ABSOLUTE as a call of QBABSOLUTE, whose inline routine follows the
// converted program.
// ("?\?)" is written for "??)", which would read as a trigraph.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/support_file.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

using Case = LineCase;

TEST(AbsoluteCall, ArgumentsOffsetAndCount) {
  const Case cases[] = {
      {"CALL ABSOLUTE(offset%)", {"CALL QBABSOLUTE(BYVAL offset%, BYVAL 0)"}},
      {"CALL ABSOLUTE(a%, offset%)", {"CALL QBABSOLUTE(a%, BYVAL offset%, BYVAL 0)"}},
      {"CALL ABSOLUTE(a%, b%, offset%)", {"CALL QBABSOLUTE(a%, b%, BYVAL offset%, BYVAL 1)"}},
      {"CALL ABSOLUTE(a%, b%, c%, d%, offset%)",
       {"CALL QBABSOLUTE(a%, b%, c%, d%, BYVAL offset%, BYVAL 3)"}},
      {"CALL ABSOLUTE(a%, b%, BYVAL o%)", {"CALL QBABSOLUTE(a%, b%, BYVAL o%, BYVAL 1)"}},
      {"CALL ABSOLUTE(a%,b%,o%)", {"CALL QBABSOLUTE(a%, b%, BYVAL o%, BYVAL 1)"}},
      // A pointer argument goes through a WORD assigned before the call;
      // its text keeps the blank it was written with.
      {"CALL ABSOLUTE(x%, VARPTR(buf%(0)), code%)",
       {"Z9W2U2?? =  VARPTR(buf%(0))", "CALL QBABSOLUTE(x%, Z9W2U2??, BYVAL code%, BYVAL 1)"}},
      // Later arguments first.
      {"CALL ABSOLUTE(VARPTR(p%), varptr(q%), BYVAL o%)",
       {"Z9W2U2?? =  varptr(q%)", "Z9W2U1?? = VARPTR(p%)",
        "CALL QBABSOLUTE(Z9W2U1??, Z9W2U2??, BYVAL o%, BYVAL 1)"}},
      {"CALL ABSOLUTE(VarSeg(p%), o%)",
       {"Z9W2U1?? = VarSeg(p%)", "CALL QBABSOLUTE(Z9W2U1??, BYVAL o%, BYVAL 0)"}},
      {"CALL ABSOLUTE(BYVAL VARPTR(r%), c%)",
       {"CALL QBABSOLUTE(BYVAL VARPTR(r%), BYVAL c%, BYVAL 0)"}},
      // The expression pass has made STRPTR of it, still a pointer word.
      {"CALL ABSOLUTE(VARPTR(s$), o%)",
       {"'VERTO Ver 2 Comment: VARPTR changed TO STRPTR.", "Z9W2U1?? =  STRPTR(s$)",
        "CALL QBABSOLUTE(Z9W2U1??, BYVAL o%, BYVAL 0)"}},
      {"CALL ABSOLUTE(SADD(s$), o%)",
       {"Z9W2U1?? =  STRPTR(s$)", "CALL QBABSOLUTE(Z9W2U1??, BYVAL o%, BYVAL 0)"}},
      {"call absolute(q%, o%)", {"call QBABSOLUTE(q%, BYVAL o%, BYVAL 0)"}},
      {"X = 1: CALL ABSOLUTE(o%): Y = 2", {"X = 1: CALL QBABSOLUTE(BYVAL o%, BYVAL 0): Y = 2"}},
      {"IF ok THEN CALL ABSOLUTE(o%)", {"IF ok THEN CALL QBABSOLUTE(BYVAL o%, BYVAL 0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
    EXPECT_EQ(run.ctx().program.absoluteNeeded, 1);
  }
}

TEST(AbsoluteCall, RoutineTextIsExact) {
  EXPECT_EQ(AbsoluteRoutineLines(), Lines({
                                        "",
                                        "SUB QBABSOLUTE INLINE",
                                        "! MOV     DI,SP",
                                        "! pop     ax",
                                        "! pop     dx",
                                        "! pop     cx",
                                        "! pop     es",
                                        "! POP     bx",
                                        "! POP     es",
                                        "! push    dx",
                                        "! push    ax",
                                        "! push    PbvDefSeg ;DEF SEG Value",
                                        "! push    bx",
                                        "! Jcxz    SkipAdjust",
                                        "! MOV     SI,DI",
                                        "! ADD     DI,14         ;di = qb stack parameters address",
                                        "! ADD     SI,16         ;si = pb stackparameters",
                                        "AdjustStack:",
                                        "! MOV     AX,SS:[SI]",
                                        "! MOV     SS:[DI],AX",
                                        "! ADD     SI,4",
                                        "! ADD     DI,2",
                                        "! LOOP AdjustStack",
                                        "SkipAdjust:",
                                        "! retf",
                                        "END SUB",
                                    }));
}

TEST(AbsoluteCall, RoutineFollowsTheProgramOnce) {
  Lines output = ConvertProgram({"DEF SEG = VARSEG(code%(0))", "CALL ABSOLUTE(a%, o%)",
                                 "CALL ABSOLUTE(o%)", "DEF SEG", "END"});
  Lines expected = {"DEF SEG = VARSEG(code%(0))", "CALL QBABSOLUTE(a%, BYVAL o%, BYVAL 0)",
                    "CALL QBABSOLUTE(BYVAL o%, BYVAL 0)", "DEF SEG", "END"};
  const Lines& routine = AbsoluteRoutineLines();
  ASSERT_EQ(routine.size(), 26u);
  expected.insert(expected.end(), routine.begin(), routine.end());
  EXPECT_EQ(output, expected);
}

TEST(AbsoluteCall, CallWithoutArgumentListEndsTheRun) {
  TestRun run;
  EXPECT_EQ(run.Run({"PROG.BAS"}, "PROG.BAS", "CALL ABSOLUTE\r\n"), 1);
  EXPECT_NE(run.console().err().find("Error = 6 "), std::string::npos) << run.console().err();
}

TEST(AbsoluteCall, NoRoutineWithoutACall) {
  Lines output = ConvertProgram({"CALL Absolutely(1)", "END"});
  EXPECT_EQ(output, Lines({"CALL Absolutely(1)", "END"}));
}

}  // namespace
}  // namespace verto::testing
