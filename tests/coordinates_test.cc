// Screen points read from the token list into coordinate texts.
#include "graphics/coordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/argument_list.h"
#include "core/token_list.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

// The texts are compared exactly, so their blanks count. A token carries the blank in front of it,
// which is why most y texts here start with one.
struct PointCase {
  const char* statement;  // the point starts at the token after the keyword
  const char* x;
  const char* y;
};

// ParsePoint takes its texts from the tokens, so a blank before a comma or a closing parenthesis
// belongs to that mark and drops out: "( 10 , 20 )" gives " 10" and " 20". Commas inside nested
// parentheses do not split the point. A STEP point gets LprX% and LprY% added: STEP(5, -3) becomes
// "5 + LprX%" and " -3 + LprY%".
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
    // Token 1 is the keyword, so the point starts at token 2, which is either STEP or the opening
    // parenthesis.
    int position = 2;
    std::string x, y;
    ParsePoint(run.ctx(), position, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    // The token is trimmed because the parenthesis can carry a blank of its own, as in "( 10 , 20
    // )".
    EXPECT_EQ(TrimBlanks(Tok(run.ctx(), position)), ")")
        << "ends at the point's closing parenthesis";
    // Nothing follows the point in these statements, so its parenthesis must be the last token.
    // Stopping at the inner one of A(1, 2) would pass the check above but fail here.
    EXPECT_EQ(position, run.ctx().line.tokenCount);
  }
}

// A first point that is left out, as in "LINE -(100, 50)", is expected as the bare texts LprX% and
// LprY%.
struct TwoPointCase {
  const char* statement;
  const char* x1;
  const char* y1;
  const char* x2;
  const char* y2;
};

// The second point can build on the text already made for the first. In "LINE STEP(1, 1)-STEP(10,
// 10)" the first x becomes "1 + LprX%"; that is more than one name, so the second x is "10 + (1 +
// LprX%)". A second point without STEP ignores the first one.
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
    // Token 2 is the opening parenthesis, STEP, or the hyphen when the first point is left out.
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

// Each operand is written as the x of the first point, and the STEP(1, 1) after it makes x2 "1 + "
// followed by that operand, bare or in parentheses. Blanks around the operand are trimmed first,
// so "  q#  " stays bare, while a tab is not trimmed and forces the parentheses.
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

// The caller goes on from this position: the comma is one token further and the first argument
// two. The comparisons below start SplitArguments at the closing position plus 2 for this reason.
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


// The quick reading of a statement against the general one: for every
// statement the quick reading follows, its points, its items and the call
// that replaces the statement are those of ParseTwoPoints or ParsePoint,
// SplitArguments and ReplaceWithCall, token for token.

// The statements: hand-picked forms, then generated ones.
std::vector<std::string> QuickReadingStatements() {
  std::vector<std::string> statements = {
      "LINE (0, 0)-(10, 20), 4, B",
      "LINE -(1, 2)",
      "LINE - (1, 2),",
      "LINE STEP(1, 1)-STEP(10, 10), 3, BF, &HFF00",
      "LINE ((a + b) * 2, c)-(d, e), , B",
      "LINE (a(1, 2), b)-STEP(c, d(3)), 5;",
      "LINE (0, 0)-(1, 1) 'note",
      "LINE (0, 0)-(1, 1), 2 'note",
      "LINE (x, y, z)-(1; 2), c",
      "LINE (x)-(1, 2)",
      "LINE (x, y)(1, 2)",
      "LINE (x, y)-(1, 2",
      "LINE\t(0, 0)-(1, 1)",
      "LINE (0, 0)-(1, 1) , 2",
      "PSET (10, 20)",
      "PSET STEP (5, -3), c",
      "PSET (1, 1) ELSE x = 1",
      "PSET ( , ), , ,",
      "PSET (f(x, g(y, z)), (h + 1) * 2), 1, 2, 3, 4, 5, 6, 7, 8, 9",
      "PSET (a, b), (c, d), e",
      "PSET (a, b), c, f(d, e",
      "PSET x, y",
      "CIRCLE (1, 2), r, , , , .5",
      "PUT (1, 2), A(), XOR",
      "GET (1, 2)-(3, 4), A( )",
  };
  // A small generator: keywords, points and items from pieces, with the
  // blanks and marks that the readings treat differently.
  const char* const points[] = {"(x, y)",   "STEP(x, y)", "(a(1, 2), b)", "( 1 ,2 )", "(x)",
                                "(x, y, z)", "(, y)",     "(x;y)",        "step (1, 2)", "(x, (y)",
                                "((x), y)"};
  // The empty item makes arguments that are left out, " a(" leaves a parenthesis open, and the
  // quoted item holds a comma that must not split it.
  const char* const items[] = {"", " 5", " c", " B", " bf", " f(1, 2)", " (a)", " a(", " \"s,t\"",
                               "\t2"};
  // The plain comma is listed twice so that it is drawn two times in five.
  const char* const marks[] = {",", ",", ";", " ,", ", ,"};
  const char* const ends[] = {"", " 'c", " ELSE y = 1", ": y = 1", " THEN"};
  // The seed is fixed, so each run builds the same 600 statements and a failing one can be
  // reproduced. Unsigned arithmetic wraps, which keeps the sequence well defined.
  uint32_t seed = 12345;
  // Gives a number from 0 to n - 1, so n must not be 0. The upper 16 bits are used because the low
  // bits of such a generator repeat after short periods. Each call moves the seed on, so an added
  // or removed call changes the statements generated after it.
  auto pick = [&seed](size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<size_t>(seed >> 16) % n;
  };
  for (int i = 0; i < 600; ++i) {
    const int form = static_cast<int>(pick(3));
    std::string statement = form == 0 ? "LINE " : form == 1 ? "PSET " : "GET ";
    // About one LINE or GET in five starts with the hyphen alone, without a first point. For PSET
    // the test stops at the form and draws no number.
    if (form != 1 && pick(5) == 0) {
      statement += "-";
    } else {
      statement += points[pick(std::size(points))];
      // About one time in eight a blank replaces the hyphen, so the two points stand side by side
      // without it.
      if (form != 1) statement += pick(8) == 0 ? " " : "-";
    }
    if (form != 1) statement += points[pick(std::size(points))];
    // The count is drawn once, before the loop, and gives 0 to 4 further items.
    for (size_t k = pick(5); k > 0; --k) {
      statement += marks[pick(std::size(marks))];
      statement += items[pick(std::size(items))];
    }
    statement += ends[pick(std::size(ends))];
    statements.push_back(statement);
  }
  return statements;
}

// The copy runs to LastEntry and not to tokenCount, because the test between colons lowers
// tokenCount to the end of one statement while the line goes on after it.
std::vector<std::string> AllTokens(const Context& ctx) {
  std::vector<std::string> tokens;
  for (int i = 0; i <= LastEntry(ctx); ++i) tokens.emplace_back(Tok(ctx, i));
  return tokens;
}

// Both readings replace tokens in their own list, so each gets a separate run with the same
// statement. The general reading supplies the expected values. The quick one must go through Read,
// then its points, then ItemsAfter, and only then ReplaceWithCall.
TEST(Coordinates, QuickReadingGivesWhatTheGeneralReadingGives) {
  int followed = 0;
  for (const std::string& statement : QuickReadingStatements()) {
    SCOPED_TRACE(statement);
    TestRun quickRun;
    TestRun generalRun;
    Context& quick = quickRun.ctx();
    Context& general = generalRun.ctx();
    TokensOf(quick, statement);
    TokensOf(general, statement);
    const bool twoPoints = !KeywordIs(Tok(quick, 1), "PSET");
    QuickStatement st;
    int close = 2;
    QuickText x1, y1, x2, y2;
    QuickItems items;
    // A false from one of these three steps means that the quick reading does not follow the
    // statement. That is no failure: the statement is skipped, and the count at the end makes sure
    // that enough of them were compared.
    if (!st.Read(quick, 1)) continue;
    if (!(twoPoints ? st.TwoPoints(close, x1, y1, x2, y2) : st.Point(close, x1, y1))) continue;
    if (!st.ItemsAfter(close, items)) continue;
    ++followed;
    int generalClose = 2;
    std::string gx1, gy1, gx2, gy2;
    if (twoPoints) {
      ParseTwoPoints(general, generalClose, gx1, gy1, gx2, gy2);
    } else {
      ParsePoint(general, generalClose, gx1, gy1);
    }
    EXPECT_EQ(close, generalClose);
    EXPECT_EQ(x1.view(), gx1);
    EXPECT_EQ(y1.view(), gy1);
    // For PSET neither reading fills the second point, so both sides must still be empty here.
    EXPECT_EQ(x2.view(), gx2);
    EXPECT_EQ(y2.view(), gy2);
    int position = generalClose + 2;
    SplitArguments(general, position);
    // This has to stop the test, since the count is the bound for the loop over the items of both
    // readings.
    ASSERT_EQ(items.count, general.statement.argCount);
    for (int k = 1; k <= items.count; ++k) {
      EXPECT_EQ(items.text[k].view(), ArgText(general.statement, k)) << "item " << k;
      ASSERT_EQ(items.tokens[k], ArgTokenCount(general.statement, k)) << "item " << k;
      // An item is kept as the index of its first token in the quick list plus a number of tokens,
      // so it must be compared before ReplaceWithCall changes that list. ArgToken counts from 1,
      // hence j + 1.
      for (int j = 0; j < items.tokens[k]; ++j) {
        EXPECT_EQ(Tok(quick, items.first[k] + j), ArgToken(general.statement, k, j + 1));
      }
    }
    // The quick call takes the new name itself. The general way needs the name set on the
    // keyword's token first, then the call built from the statement's start, here token 1.
    st.ReplaceWithCall(quick, " NAME13", {x1, y1, x2, y2}, items);
    SetToken(general, 1, " NAME13");
    ReplaceWithCall(general, {gx1, gy1, gx2, gy2}, 1);
    EXPECT_EQ(AllTokens(quick), AllTokens(general));
    EXPECT_EQ(quick.line.tokenCount, general.line.tokenCount);
  }
  // Most of the statements are of the forms the quick reading follows.
  EXPECT_GT(followed, 200);
}

TEST(Coordinates, QuickReadingReplacesAStatementBetweenColonsAsTheGeneralOneDoes) {
  // Each statement of the line is read where it stands, as the tokenizer
  // hands it to the rewrites: here the second of three.
  for (const char* line : {"X = 1: PSET (1, 2), 3 : Y = 2", "X = 1 :PSET (1, 2):Y = 2",
                           "X = 1 : PSET (1, 2)"}) {
    SCOPED_TRACE(line);
    TestRun quickRun;
    TestRun generalRun;
    Context& quick = quickRun.ctx();
    Context& general = generalRun.ctx();
    TokensOf(quick, line);
    TokensOf(general, line);
    // Finds the token of PSET, which is not the first here. The positions below are counted from
    // it, so the point starts at s + 1.
    int s = 1;
    while (!KeywordIs(Tok(quick, s), "PSET")) ++s;
    // The statement's last token is the last the tokenizer has stored.
    int end = s;
    while (!IsTerminator(Tok(quick, end))) ++end;
    // Cuts both lists just before the terminator. The third line has no colon after PSET, so the
    // scan above relies on the entry after the last token counting as a terminator.
    quick.line.tokenCount = general.line.tokenCount = end - 1;
    QuickStatement st;
    int close = s + 1;
    QuickText x, y;
    QuickItems items;
    // Unlike in the test above, a statement that the quick reading refuses is a failure here.
    ASSERT_TRUE(st.Read(quick, s) && st.Point(close, x, y) && st.ItemsAfter(close, items));
    st.ReplaceWithCall(quick, " PSET13", {x, y}, items);
    int generalClose = s + 1;
    std::string gx, gy;
    ParsePoint(general, generalClose, gx, gy);
    int position = generalClose + 2;
    SplitArguments(general, position);
    SetToken(general, s, " PSET13");
    ReplaceWithCall(general, {gx, gy}, s);
    // The whole list is compared, so the statements before and after PSET must come out alike too,
    // not just the call.
    EXPECT_EQ(AllTokens(quick), AllTokens(general));
    EXPECT_EQ(quick.line.tokenCount, general.line.tokenCount);
  }
}

}  // namespace
}  // namespace verto::testing
