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

std::string Note(const std::string& name, const std::string& variable, const std::string& value) {
  return "'VERTO Ver 2 Comment: CONST " + name + " is now a variable of type " + variable +
         "; its value is " + value + ".";
}

TEST(Constants, AValueThatDoesNotFitTheNamesDefaultTypeIsNoted) {
  struct Case {
    Lines before;
    const char* source;
    Lines expected;
  } cases[] = {
      {{"DEFINT A-Z"}, "CONST PI = 3.14159", {"SHARED  PI", Note("PI", "INTEGER", "SINGLE"), "PI = 3.14159"}},
      {{}, "CONST TITLE = \"Hello\"", {"SHARED  TITLE", Note("TITLE", "SINGLE", "STRING"), "TITLE = \"Hello\""}},
      {{"DEFSTR S"}, "CONST S1 = 5", {"SHARED  S1", Note("S1", "STRING", "INTEGER"), "S1 = 5"}},
      {{"DEFINT A-Z"}, "CONST MASK = &HFF00", {"SHARED  MASK", Note("MASK", "INTEGER", "LONG"), "MASK = &HFF00"}},
      {{"DEFINT A-Z"}, "CONST BIG = 40000", {"SHARED  BIG", Note("BIG", "INTEGER", "LONG"), "BIG = 40000"}},
      {{"DEFINT A-Z"}, "CONST L7 = 7&", {"SHARED  L7", Note("L7", "INTEGER", "LONG"), "L7 = 7&"}},
      {{"DEFLNG A-Z"}, "CONST SGL = 3!", {"SHARED  SGL", Note("SGL", "LONG", "SINGLE"), "SGL = 3!"}},
      {{}, "CONST DD = 2.5#", {"SHARED  DD", Note("DD", "SINGLE", "DOUBLE"), "DD = 2.5#"}},
      {{}, "CONST DD = 1D3", {"SHARED  DD", Note("DD", "SINGLE", "DOUBLE"), "DD = 1D3"}},
      // One line per constant, in order, after the SHARED line.
      {{"DEFINT A-Z"},
       "CONST A = 1.5, B = 2, C = \"x\"",
       {"SHARED  A, B, C", Note("A", "INTEGER", "SINGLE"), Note("C", "INTEGER", "STRING"),
        "A = 1.5: B = 2: C = \"x\""}},
      // Inside a procedure there is no SHARED line, but the note stays.
      {{"DEFINT A-Z", "SUB Foo"}, "  CONST R = .5", {Note("R", "INTEGER", "SINGLE"), "  R = .5"}},
      // Values that fit: no note.
      {{"DEFINT A-Z"}, "CONST N = 32767", {"SHARED  N", "N = 32767"}},
      {{"DEFINT A-Z"}, "CONST H = &H7FFF", {"SHARED  H", "H = &H7FFF"}},
      {{"DEFLNG A-Z"}, "CONST H = &HFFFF", {"SHARED  H", "H = &HFFFF"}},
      {{"DEFDBL A-Z"}, "CONST X = 1.5", {"SHARED  X", "X = 1.5"}},
      {{}, "CONST X = 5", {"SHARED  X", "X = 5"}},
      {{"DEFSTR A-Z"}, "CONST T = \"a\"", {"SHARED  T", "T = \"a\""}},
      // A name with a type character, a value of several tokens, or no
      // literal: no note.
      {{"DEFINT A-Z"}, "CONST PI! = 3.14", {"SHARED  PI!", "PI! = 3.14"}},
      {{"DEFINT A-Z"}, "CONST NEG = -1.5", {"SHARED  NEG", "NEG = -1.5"}},
      {{"DEFINT A-Z"}, "CONST E = 1E-3", {"SHARED  E", "E = 1E-3"}},
      {{"DEFINT A-Z"}, "CONST F = (1 + 2.5)", {"SHARED  F", "F = (1 + 2.5)"}},
      {{"DEFINT A-Z"}, "CONST G = PI", {"SHARED  G", "G = PI"}},
      {{"DEFINT A-Z"}, "CONST O = &17", {"SHARED  O", "O = &17"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    for (const std::string& line : c.before) ConvertLine(run.ctx(), line);
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

TEST(Constants, TypeNotesCountForTheAttentionReport) {
  TestRun run;
  ASSERT_EQ(run.Run({"P.BAS"}, "P.BAS", "DEFINT A-Z\r\nCONST PI = 3.14\r\n"), 0);
  EXPECT_NE(run.console().out().find("1 output line needs your attention, at line 8"),
            std::string::npos)
      << run.console().out();
}

}  // namespace
}  // namespace verto::testing
