// The type suffix of an argument's copy.
#include "calls/argument_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

struct SuffixCase {
  Lines setup;  // source lines converted first (DEFtype statements)
  const char* argument;
  const char* suffix;
};

TEST(ArgumentTypeSuffix, FromTheTextAndTheDefaultTypes) {
  const SuffixCase cases[] = {
      {{}, "a$", "$"},
      {{}, "n%", "%"},
      {{}, "n&", "&"},
      {{}, "s!", "!"},
      {{}, "d#", "#"},
      // Closing parentheses at the end are ignored.
      {{}, "x%)", "%"},
      {{}, "x%))", "%"},
      // A blank stops the removal.
      {{}, "x%) )", "!"},
      {{}, "VARPTR(buf$)", "$"},
      {{}, "VARSEG(buf&)", "&"},
      {{}, "STRPTR32(s$)", "$"},
      {{}, "BYVAL n&", "&"},
      {{}, "BYVAL VARPTR(x#)", "#"},
      // The pointer words are removed only when written in capitals; the
      // last character still decides.
      {{}, "varptr(x%)", "%"},
      // An element: the index is what remains at the end.
      {{}, "VARPTR(buf%(0))", "!"},
      {{}, "5", ""},
      {{}, "\"text\"", ""},
      {{}, "(a + b)", ""},
      {{}, "-x", ""},
      {{}, "x AS INTEGER", ""},
      {{}, ")", ""},
      {{}, "))", ""},
      {{}, "", ""},
      {{}, "count", "!"},
      {{"DEFINT A-Z"}, "count", "%"},
      {{"DEFLNG T"}, "total", "&"},
      {{"DEFLNG T"}, "xt", "!"},
      {{"DEFDBL D"}, "dist", "#"},
      {{"DEFSTR S"}, "s", "$"},
      {{"DEFSTR S"}, "Size", "$"},
      {{"DEFINT A-Z"}, "n&", "&"},
  };
  for (const SuffixCase& c : cases) {
    SCOPED_TRACE(c.argument);
    TestRun run;
    for (const std::string& line : c.setup) ConvertLine(run.ctx(), line);
    EXPECT_EQ(ArgumentTypeSuffix(run.ctx().program, c.argument), c.suffix);
  }
}

}  // namespace
}  // namespace verto::testing
