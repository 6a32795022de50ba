// Screen points read from the token list into coordinate texts.
#include "graphics/coordinates.h"

#include <gtest/gtest.h>

#include <string>

#include "core/token_list.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

struct PointCase {
  const char* statement;  // the point starts at the token after the keyword
  const char* x;
  const char* y;
};

TEST(Coordinates, OnePointGivesItsTextsUntrimmed) {
  const PointCase cases[] = {
      {"PSET (10, 20)", "10", " 20"},
      {"PSET (10,20)", "10", "20"},
      {"PSET ( 10 , 20 )", " 10", " 20"},
      {"PSET (A(1, 2), B)", "A(1, 2)", " B"},
      {"PSET (f(x, g(y, z)), (h + 1) * 2)", "f(x, g(y, z))", " (h + 1) * 2"},
      {"PSET STEP(5, -3)", "5 + LprX%", " -3 + LprY%"},
      {"PSET step (5, -3)", "5 + LprX%", " -3 + LprY%"},
      {"PSET STEP(A - B, C)", "A - B + LprX%", " C + LprY%"},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.statement);
    TestRun run;
    TokensOf(run.ctx(), c.statement);
    int position = 2;
    std::string x, y;
    ParsePoint(run.ctx(), position, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(TrimBlanks(Tok(run.ctx(), position)), ")")
        << "ends at the point's closing parenthesis";
    EXPECT_EQ(position, run.ctx().line.tokenCount);
  }
}

struct TwoPointCase {
  const char* statement;
  const char* x1;
  const char* y1;
  const char* x2;
  const char* y2;
};

TEST(Coordinates, TwoPointsGiveFourTexts) {
  const TwoPointCase cases[] = {
      {"LINE (0, 0)-(10, 20)", "0", " 0", "10", " 20"},
      {"LINE -(100, 50)", "LprX%", "LprY%", "100", " 50"},
      {"LINE - (100, 50)", "LprX%", "LprY%", "100", " 50"},
      // A STEP second point is relative to the first point, trimmed, in
      // parentheses unless it is one name or one number.
      {"LINE (25, 25)-STEP(50, 50)", "25", " 25", "50 + 25", " 50 + 25"},
      {"LINE STEP(1, 1)-STEP(10, 10)", "1 + LprX%", " 1 + LprY%", "10 + (1 + LprX%)",
       " 10 + (1 + LprY%)"},
      {"LINE (a(1, 2), b)-STEP(c, d(3))", "a(1, 2)", " b", "c + (a(1, 2))", " d(3) + b"},
      {"LINE (x% - g, y% - g)-STEP(g * 2, g * 2)", "x% - g", " y% - g", "g * 2 + (x% - g)",
       " g * 2 + (y% - g)"},
      {"LINE -STEP(1, 2)", "LprX%", "LprY%", "1 + LprX%", " 2 + LprY%"},
      {"LINE -(1, 2)", "LprX%", "LprY%", "1", " 2"},
      {"LINE STEP(1, 1)-(10, 10)", "1 + LprX%", " 1 + LprY%", "10", " 10"},
  };
  for (const TwoPointCase& c : cases) {
    SCOPED_TRACE(c.statement);
    TestRun run;
    TokensOf(run.ctx(), c.statement);
    int position = 2;
    std::string x1, y1, x2, y2;
    ParseTwoPoints(run.ctx(), position, x1, y1, x2, y2);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(x2, c.x2);
    EXPECT_EQ(y2, c.y2);
    EXPECT_EQ(position, run.ctx().line.tokenCount)
        << "ends at the second point's closing parenthesis";
  }
}

TEST(Coordinates, FirstPointStandsBareOnlyWhenItIsOneNameOrOneNumber) {
  struct Operand {
    const char* first;   // the first point's x text as written
    const char* second;  // the x text of the STEP second point made from it
  };
  const Operand cases[] = {
      {"x", "1 + x"},
      {"Cols.Max%", "1 + Cols.Max%"},
      {"a1.b2$", "1 + a1.b2$"},
      {"n&", "1 + n&"},
      {"  q#  ", "1 + q#"},
      {"15", "1 + 15"},
      {"3.14", "1 + 3.14"},
      {".5", "1 + .5"},
      {"1E3", "1 + 1E3"},
      {"1.5D-2#", "1 + 1.5D-2#"},
      {"2&", "1 + 2&"},
      {"&HA000", "1 + &HA000"},
      {"&hff&", "1 + &hff&"},
      {"&O17", "1 + &O17"},
      // Anything else is put in parentheses: a sign, the &17 form, two type
      // characters, a tab, an element, an expression.
      {"-5", "1 + (-5)"},
      {"&17", "1 + (&17)"},
      {"&H", "1 + (&H)"},
      {"&O8", "1 + (&O8)"},
      {"x%%", "1 + (x%%)"},
      {"5$", "1 + (5$)"},
      {"\tx", "1 + (\tx)"},
      {"a(1)", "1 + (a(1))"},
      {"1E", "1 + (1E)"},
  };
  for (const Operand& c : cases) {
    SCOPED_TRACE(c.first);
    TestRun run;
    TokensOf(run.ctx(), std::string("LINE (") + c.first + ", 0)-STEP(1, 1)");
    int position = 2;
    std::string x1, y1, x2, y2;
    ParseTwoPoints(run.ctx(), position, x1, y1, x2, y2);
    EXPECT_EQ(x2, c.second);
    EXPECT_EQ(y2, " 1 + 0");
  }
}

TEST(Coordinates, PositionStopsAtTheClosingParenthesisBeforeFurtherArguments) {
  TestRun run;
  TokensOf(run.ctx(), "LINE (0, 0)-(9, 9), 4, B");
  int position = 2;
  std::string x1, y1, x2, y2;
  ParseTwoPoints(run.ctx(), position, x1, y1, x2, y2);
  EXPECT_EQ(Tok(run.ctx(), position), ")");
  EXPECT_EQ(Tok(run.ctx(), position + 1), ",");
  EXPECT_EQ(Tok(run.ctx(), position + 2), " 4");
}

}  // namespace
}  // namespace verto::testing
