// The declared-string lookup by scope.
#include "declarations/declared_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

// Runs one table of lookups against LookUpStringName. Each row converts its setup lines through
// ConvertLine in a fresh TestRun, so that declarations and the current procedure build up in the
// run's program state, then asks about one name and checks the two outputs. Both outputs start at
// kUntouched, a value other than 0 and 1, so an output that the lookup leaves alone can be told
// from an answer of zero.
constexpr int kUntouched = 77;

struct LookUpCase {
  const char* name;
  Lines setup;  // source lines converted first; the lookup follows them
  const char* text;
  bool fixed;
  int variable;  // 0, 1 for any non-zero answer, or kUntouched
};

TEST(LookUpStringName, FindsDeclaredStringsByScope) {
  const LookUpCase cases[] = {
      {"suffix stripped", {"DIM title AS STRING"}, "title$", false, 1},
      {"any letter case", {"DIM title AS STRING"}, " Title ", false, 1},
      {"undeclared", {"DIM title AS STRING"}, "other", false, 0},
      {"numbers are not strings", {"DIM n AS INTEGER"}, "n", false, 0},
      {"DEFSTR name without AS", {"DEFSTR S", "DIM s1"}, "s1", false, 1},
      {"element never matches", {"DIM a AS STRING"}, "a$(3)", false, 0},
      {"fixed at module level", {"DIM f AS STRING * 20"}, "f", true, kUntouched},
      {"fixed with a suffix", {"DIM f AS STRING * 20"}, "f$", true, kUntouched},
      {"module fixed unseen in a SUB", {"DIM f AS STRING * 20", "SUB P"}, "f", false, 0},
      {"shared fixed seen in a SUB",
       {"DIM SHARED f AS STRING * 20", "SUB P"},
       "f",
       true,
       kUntouched},
      {"module string unseen in a SUB", {"DIM a AS STRING", "SUB P"}, "a", false, 0},
      {"shared string seen in a SUB", {"DIM SHARED a AS STRING", "SUB P"}, "a", false, 1},
      {"own SUB", {"SUB P", "DIM t AS STRING"}, "t", false, 1},
      {"later SUB", {"SUB P", "DIM t AS STRING", "END SUB", "SUB Q"}, "t", false, 1},
      {"not back at module level", {"SUB P", "DIM t AS STRING", "END SUB"}, "t", false, 0},
      {"fixed in a SUB", {"SUB P", "DIM b AS STRING * 8"}, "b", true, kUntouched},
      {"SUB fixed not at module level", {"SUB P", "DIM b AS STRING * 8", "END SUB"}, "b", false, 0},
  };
  for (const LookUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    // The order of the setup lines decides where the lookup stands: SUB enters a procedure and END
    // SUB leaves it. In "later SUB", t is declared in P and still found from Q, while "not back at
    // module level" stops after END SUB and finds nothing.
    for (const std::string& line : c.setup) ConvertLine(run.ctx(), line);
    int isFixed = kUntouched;
    int isVariable = kUntouched;
    LookUpStringName(run.ctx().program, c.text, isFixed, isVariable);
    EXPECT_EQ(isFixed != 0, c.fixed);
    // A fixed-length match gives no second answer, so the 77 set above must still be there.
    if (c.variable == kUntouched) {
      EXPECT_EQ(isVariable, kUntouched) << "left as the caller had it";
    } else {
      EXPECT_EQ(isVariable != 0, c.variable != 0);
    }
  }
}

}  // namespace
}  // namespace verto::testing
