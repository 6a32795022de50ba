// CONST definitions become assignments; at module level a SHARED line with
// the names comes before them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

TEST(Constants, DefinitionsBecomeAssignmentsSharedAtModuleLevel) {
  struct Case {
    Lines before;  // lines converted first, their output not checked
    const char* source;
    Lines expected;
  } cases[] = {
      // The SHARED line has no indentation; each name keeps its own blank.
      {{}, "CONST a = 1, b = 2", {"SHARED  a, b", "a = 1: b = 2"}},
      {{}, "CONST PI = 3.14", {"SHARED  PI", "PI = 3.14"}},
      {{}, "  CONST neg = -1", {"SHARED  neg", "  neg = -1"}},
      {{}, "const k = 1", {"SHARED  k", "k = 1"}},
      // Commas inside parentheses or a string belong to the value.
      {{}, "  CONST big = f(1, 2), c = 3", {"SHARED  big, c", "  big = f(1, 2): c = 3"}},
      {{}, "CONST m = f(g(1, 2), 3), n = 4", {"SHARED  m, n", "m = f(g(1, 2), 3): n = 4"}},
      {{}, "CONST s$ = \"a, b\", t = 2", {"SHARED  s$, t", "s$ = \"a, b\": t = 2"}},
      {{}, "x = 1: CONST a = 2", {"SHARED  a", "x = 1: a = 2"}},
      {{}, "CONST a = 1: CONST b = 2", {"SHARED  a", "SHARED  b", "a = 1: b = 2"}},
      // Inside a procedure no SHARED line; after its end, module level again.
      {{"SUB Foo"}, "CONST n = 5", {"n = 5"}},
      {{"FUNCTION Bar%"}, "  CONST m = 2, q = f(1, 2)", {"  m = 2: q = f(1, 2)"}},
      {{"SUB Foo", "END SUB"}, "CONST z = 9", {"SHARED  z", "z = 9"}},
      {{"FUNCTION Bar%", "END FUNCTION"}, "CONST z = 9", {"SHARED  z", "z = 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + (c.before.empty() ? "" : " after " + c.before.back()));
    TestRun run;
    for (const std::string& line : c.before) ConvertLine(run.ctx(), line);
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

}  // namespace
}  // namespace verto::testing
