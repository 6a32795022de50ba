// How TokenizeLine cuts a line into tokens that keep the blanks before them,
// and where it ends statements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/token_list.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

using Tokens = std::vector<std::string>;

std::string Join(const Tokens& tokens) {
  std::string text;
  for (const auto& t : tokens) text += t;
  return text;
}

TEST(Tokenizer, CutsLinesIntoTokensThatKeepTheBlanksBeforeThem) {
  struct Case {
    std::string line;
    Tokens expected;
  } cases[] = {
      // A colon inside a string does not end the statement.
      {"PRINT \"Switches:\"; X", {" PRINT", " \"Switches:\"", ";", " X"}},
      {"IF A <> B THEN", {" IF", " A", " <>", " B", " THEN"}},
      // The character right after a relational operator is scanned anew.
      {"A=B", {" A", "=", "B"}},
      // A period never splits a token.
      {"X = A.B + 1.5", {" X", " =", " A.B", " +", " 1.5"}},
      {"Y = .5*X", {" Y", " =", " .5", "*", "X"}},
      {"A: B", {" A", ":", " B"}},
      {"A : B", {" A", " :", " B"}},
      {"DATA 1, \"two\",3", {" DATA ", "1", ",", "\"two\"", ",", "3"}},
      {"DATA 1, 2 ,3", {" DATA ", "1", ",", " 2 ", ",", "3"}},
      // Two commas in a row: two comma tokens, no empty token between.
      {"DATA 1,,2", {" DATA ", "1", ",", ",", "2"}},
      {"DATA \"a:b\", 'x, REM _", {" DATA ", "\"a:b\"", ",", " 'x", ",", " REM _"}},
      {"DATA \"a\"b, c\"d\":X", {" DATA ", "\"a\"", "b", ",", "\"d\"", ":", "X"}},
      // Of two blanks before DATA only the one in the keyword token stays.
      {"A = 1:  DATA 5", {" A", " =", " 1", ":", " DATA ", "5"}},
      {"X:DATA 5", {" X", ":", ":DATA ", "5"}},
      {"data 7", {" DATA ", "7"}},
      {"DATA 1: PRINT 2", {" DATA ", "1", ":", " PRINT", " 2"}},
      {"DATAX = 1", {" DATAX", " =", " 1"}},
      {"A<=B", {" A", "<=", "B"}},
      {"A >= B", {" A", " >=", " B"}},
      {"A=<B", {" A", "=<", "B"}},
      {"A => B", {" A", " =>", " B"}},
      {"A><B", {" A", "><", "B"}},
      {"A <>= B", {" A", " <>", "=", " B"}},  // pairs only, never three
      {"A\t=\tB", {" A", "\t=", "\tB"}},
      {"PRINT\tX;\t Y", {" PRINT", "\tX", ";", "\t Y"}},
      // A string followed directly by word characters is one token.
      {"PRINT \"abc\"def; X", {" PRINT", " \"abc\"def", ";", " X"}},
      {"PRINT\"abc\"", {" PRINT", "\"abc\""}},
      {"X$ = A$+\"x\"", {" X$", " =", " A$", "+", "\"x\""}},
      {"F(A, -B)\\2^C", {" F", "(", "A", ",", " -", "B", ")", "\\", "2", "^", "C"}},
      {"10 GOTO 20", {" 10", " GOTO", " 20"}},
      {"END", {" END"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.line + "]");
    TestRun run;
    Context& ctx = run.ctx();
    Tokens tokens = TokensOf(ctx, c.line);
    EXPECT_EQ(tokens, c.expected);
    EXPECT_EQ(Tok(ctx, ctx.line.tokenCount + 1), ":") << "a \":\" follows the last token";
  }
}

TEST(Tokenizer, AStringLeftOpenInDataIsTheLastItemUpToTheLineEnd) {
  TestRun run;
  EXPECT_EQ(TokensOf(run.ctx(), "DATA 1, \"open, 2: X"),
            (Tokens{" DATA ", "1", ",", "\"open, 2: X"}));
}

TEST(Tokenizer, TheTokensOfALineGiveBackTheScannedText) {
  const char* lines[] = {
      "PRINT \"a:b\"; X; TAB(20); USING \"###.##\"; p(i) * q(i)",
      "IF total! > 100 THEN PRINT \"5%\": total! = total! * .95",
      "X\t=  A  +\t\tB :  Y=<Z",
      "CALL Foo (a%, b$, \"it's\")",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    TestRun run;
    EXPECT_EQ(Join(TokensOf(run.ctx(), line)), std::string(" ") + line);
  }
}

TEST(Tokenizer, CountsStatementEndsOfTheLine) {
  struct Case {
    std::string line;
    int colonCount;
  } cases[] = {
      {"X = 1", 1},
      {"A: B", 2},
      {"A: B: C", 3},
      {"X = 1 ' note", 1},          // the ":" put in before the comment counts
      {"X = 1: Y = 2 ' note", 2},
      {"X = 1: ' note", 2},         // the empty statement before the comment too
      {"' note", 0},                // nothing before the comment: no statement
      {"PRINT \"abc", 1},           // an open string ends the line's statement
      {"X = 1: PRINT \"abc", 2},
      {"X:DATA 5", 2},
      {"DATA 1: X = 2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.line + "]");
    TestRun run;
    TokensOf(run.ctx(), c.line);
    EXPECT_EQ(run.ctx().line.colonCount, c.colonCount);
  }
}

}  // namespace
}  // namespace verto::testing
