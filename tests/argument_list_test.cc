// The list-item scanner, the argument table and the two rebuilds of a
// statement as a call, on token lists laid out as the tokenizer leaves them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/argument_list.h"
#include "core/token_list.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

using Tokens = std::vector<std::string>;

// Reads items 1 to argCount, so whatever the table holds beyond argCount does not show in a
// comparison.
Tokens ArgTexts(const Context& ctx) {
  Tokens texts;
  for (int k = 1; k <= ctx.statement.argCount; ++k) texts.push_back(ArgText(ctx.statement, k));
  return texts;
}

// Fills the argument table directly, as a rewrite may have left it.
void SetArgs(Context& ctx, const Tokens& texts) {
  // Sets argCount and the texts but not nonEmptyArgCount, the separators or the token counts, so
  // it suits tests whose result comes from the texts. Items count from 1 and the vector from 0,
  // hence the shift by one.
  ctx.statement.argCount = static_cast<int>(texts.size());
  for (int k = 1; k <= ctx.statement.argCount; ++k)
    ArgTextRef(ctx.statement, k) = texts[static_cast<size_t>(k) - 1];
}

// itemEnd is the index, counted from 1, of the token that ends the item. In A(1, 2), B the comma
// at 4 lies inside the parentheses, so the item starting at 1 ends at the comma at 7; the one
// starting at 8 ends at 9, the ":" after the last token. A THEN that comes first ends an empty
// item with an empty separator, while an ELSE after an item is itself the separator.
TEST(NextListItem, EndsAnItemAtACommaOutsideParenthesesOrAtATerminator) {
  struct Case {
    const char* name;
    Tokens tokens;
    int start;
    int itemEnd;
    std::string separator;
    int ended, empty;
  } cases[] = {
      // A(1, 2), B
      {"comma after the parenthesis", {" A", "(", "1", ",", " 2", ")", ",", " B"}, 1, 7, ",", 0, 0},
      {"last item ends at the colon", {" A", "(", "1", ",", " 2", ")", ",", " B"}, 8, 9, ":", 1, 0},
      {"semicolon", {" A", ";", " B"}, 1, 2, ";", 0, 0},
      {"leading comma: empty item", {",", " B"}, 1, 1, ",", 0, 1},
      {"leading semicolon: empty item", {" ;", " B"}, 1, 1, ";", 0, 1},
      {"THEN first: empty item", {" IF", " THEN", " X"}, 2, 2, "", 1, 1},
      {"ELSE ends an item", {" X", " +", " 1", " ELSE"}, 1, 4, "ELSE", 1, 0},
      {"an apostrophe ends an item", {" X", "'"}, 1, 2, "'", 1, 0},
      {"unbalanced parenthesis", {" A", "(", "1", ",", " 2"}, 1, 6, ":", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    Context& ctx = run.ctx();
    SetTokens(ctx, c.tokens);
    // Start values that no row expects, so an output the scanner leaves unset fails the row.
    int itemEnd = -1;
    std::string separator = "?";
    NextListItem(ctx, c.start, itemEnd, separator);
    EXPECT_EQ(itemEnd, c.itemEnd);
    EXPECT_EQ(separator, c.separator);
    EXPECT_EQ(ctx.statement.statementEnded, c.ended);
    EXPECT_EQ(ctx.statement.itemEmpty, c.empty);
  }
}

// Position 3 of a two-token line is the ":" after it. itemEnd becomes 2, one before the start, and
// itemEmpty is set beforehand to show that the call clears it.
TEST(NextListItem, StartBeyondTheLastTokenChangesOnlyItemEndAndItemEmpty) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" CLS", " 1"});
  ctx.statement.statementEnded = false;
  ctx.statement.itemEmpty = true;
  int itemEnd = -1;
  std::string separator = "kept";
  NextListItem(ctx, 3, itemEnd, separator);
  EXPECT_EQ(itemEnd, 2);
  EXPECT_EQ(ctx.statement.itemEmpty, 0);
  EXPECT_EQ(separator, "kept");
  EXPECT_EQ(ctx.statement.statementEnded, 0);
}

// F is token 1, so the list starts at 2: X at 2, commas at 3 and 4, Y at 5 and the ":" at 6, which
// leaves position at 7.
TEST(SplitArguments, RecordsEmptyItemsAndKeepsTheBlanksOfItemTexts) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" F", " X", ",", " ,", " Y"});  // F X, , Y
  int position = 2;
  SplitArguments(ctx, position);
  EXPECT_EQ(ctx.statement.argCount, 3);
  EXPECT_EQ(ctx.statement.nonEmptyArgCount, 2);
  EXPECT_EQ(ArgTexts(ctx), (Tokens{" X", "", " Y"}));
  EXPECT_EQ(ArgTokenCount(ctx.statement, 2), 0);
  EXPECT_EQ(ArgSeparator(ctx.statement, 1), ",");
  EXPECT_EQ(ArgSeparator(ctx.statement, 3), ":");
  EXPECT_EQ(position, 7) << "past the terminator of the last item";
  EXPECT_EQ(ctx.statement.statementEnded, 1);
}

TEST(SplitArguments, KeepsTheTokensOfEachItemAndItsSeparator) {
  TestRun run;
  Context& ctx = run.ctx();
  // F A + 1; B(2, 3) THEN
  SetTokens(ctx, {" F", " A", " +", " 1", ";", " B", "(", "2", ",", " 3", ")", " THEN"});
  // The comma at 9 is inside the parentheses of B and splits nothing. THEN is token 12, so
  // position ends at 13.
  int position = 2;
  SplitArguments(ctx, position);
  ASSERT_EQ(ctx.statement.argCount, 2);
  EXPECT_EQ(ArgTexts(ctx), (Tokens{" A + 1", " B(2, 3)"}));
  EXPECT_EQ(ArgTokenCount(ctx.statement, 1), 3);
  EXPECT_EQ(ArgToken(ctx.statement, 1, 2), " +");
  EXPECT_EQ(ArgTokenCount(ctx.statement, 2), 6);
  EXPECT_EQ(ArgToken(ctx.statement, 2, 6), ")");
  EXPECT_EQ(ArgSeparator(ctx.statement, 1), ";");
  EXPECT_EQ(ArgSeparator(ctx.statement, 2), "THEN");
  EXPECT_EQ(position, 13);
}

TEST(SplitArguments, EdgesOfTheList) {
  struct Case {
    const char* name;
    Tokens tokens;  // the statement's name first; items from index 2
    Tokens expected;
  } cases[] = {
      // The scan that starts on the ":" records nothing: no final empty item.
      {"trailing comma", {" F", " A", ","}, {" A"}},
      {"trailing semicolon", {" PRINT", " A", ";"}, {" A"}},
      {"no arguments", {" F"}, {}},
      {"an apostrophe first", {" F", "'"}, {}},
      {"THEN first", {" IF", " THEN"}, {""}},
      {"leading comma", {" F", ",", " B"}, {"", " B"}},
      {"two commas in a row", {" F", " A", ",", ",", " B"}, {" A", "", " B"}},
      {"comma inside parentheses", {" F", " A", "(", "1", ",", " 2", ")", ",", " B"}, {" A(1, 2)", " B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    Context& ctx = run.ctx();
    SetTokens(ctx, c.tokens);
    // A stale count: the rows that expect no items pass only if the split resets it even when it
    // records nothing.
    ctx.statement.argCount = 99;
    int position = 2;
    SplitArguments(ctx, position);
    EXPECT_EQ(ArgTexts(ctx), c.expected);
  }
}

TEST(SplitArguments, ClearsTheTableOfTheStatementBefore) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" F", " A", ",", " B", ",", " C"});
  int position = 2;
  SplitArguments(ctx, position);
  ASSERT_EQ(ctx.statement.argCount, 3);
  SetTokens(ctx, {" G", ",", " Z"});
  // position is both input and output; the first split left it past the end of the longer line, so
  // it must be set back.
  position = 2;
  SplitArguments(ctx, position);
  EXPECT_EQ(ArgTexts(ctx), (Tokens{"", " Z"}));
  EXPECT_EQ(ctx.statement.nonEmptyArgCount, 1);
  EXPECT_EQ(ArgText(ctx.statement, 3), "") << "an item of the older statement is gone";
  EXPECT_EQ(ArgTokenCount(ctx.statement, 3), 0);
}

// The name is token 3, and X and the colon before it stay. Each item becomes one token with its
// comma attached, so the empty second item turns into a lone ",".
TEST(RebuildAsCall, JoinsTheNameAndTheItemsWithCommasKeepingEmptyOnes) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" X", ":", " FOO", " A", ",", " ,", " B"});  // X: FOO A, , B
  int position = 4;
  SplitArguments(ctx, position);
  RebuildAsCall(ctx, 3);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{" X", ":", " FOO", " A,", ",", " B", ":"}));
}

// The first item's text is "(1, 2)", so the whole list gets its own parentheses around it. The two
// blanks in the result are the one after CALL and the one the name token carries.
TEST(RebuildAsCall, AFirstItemInParenthesesMakesACallStatement) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" FOO", "(", "1", ",", " 2", ")", ",", " 3"});  // FOO(1, 2), 3
  int position = 2;
  SplitArguments(ctx, position);
  RebuildAsCall(ctx, 1);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{"CALL  FOO", "((1, 2),", " 3)", ":"}));
}

TEST(RebuildAsCall, WithoutArgumentsLeavesTheName) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" FOO"});
  int position = 2;
  SplitArguments(ctx, position);
  RebuildAsCall(ctx, 1);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{" FOO", ":"}));
}

// The first texts are joined by commas and the non-empty items follow, each after a comma: "A"
// with "", " 5", "" gives "A, 5". When the joined text starts with "(", the CALL form with outer
// parentheses is used, which is why "(a)", "b" gets it and "", "(b)" does not.
TEST(ReplaceWithCall, BuildsOneTokenFromTheNameTheFirstTextsAndTheNonEmptyItems) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> first;
    Tokens items;
    std::string expected;
  } cases[] = {
      {"point pair", {"(1,2)-(3,4)"}, {"", " 5", ""}, " CALL  LINE13((1,2)-(3,4), 5)"},
      {"plain first", {"A"}, {"", " 5", ""}, " LINE13 A, 5"},
      {"no items", {"A"}, {}, " LINE13 A"},
      {"only empty items", {"(1,2)"}, {"", ""}, " CALL  LINE13((1,2))"},
      {"trailing blanks of the last item", {"A"}, {" 5 ", ""}, " LINE13 A, 5"},
      {"several items", {"A"}, {" 1", "", " 2", " 3"}, " LINE13 A, 1, 2, 3"},
      {"coordinates joined by commas", {"x1", " y", "(x2)", "y2"}, {" 5"}, " LINE13 x1, y,(x2),y2, 5"},
      {"a parenthesis first", {"(a)", "b"}, {" 5"}, " CALL  LINE13((a),b, 5)"},
      // Joined, the texts begin with the comma: no parentheses.
      {"an empty first text", {"", "(b)"}, {" 5"}, " LINE13 ,(b), 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    Context& ctx = run.ctx();
    SetTokens(ctx, {" LINE13", " (1,2)-(3,4)", ",", ",", " 5", ","});
    // Overrides the item table, so a row's items decide the result and not the commas in the token
    // list.
    SetArgs(ctx, c.items);
    ReplaceWithCall(ctx, c.first, 1);
    // At the line's start the old terminator follows the new ":".
    EXPECT_EQ(LineAndNext(ctx), (Tokens{c.expected, ":", ":"}));
  }
}

// With the name at index 3 the colon before the statement stays in place, and one ":" follows the
// call instead of the two seen at the line's start.
TEST(ReplaceWithCall, BetweenTwoColonsLeavesColonCallColon) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" X", ":", " LINE13", " (1,2)-(3,4)", ",", " 5"});
  SetArgs(ctx, {"", " 5"});
  ReplaceWithCall(ctx, {"(1,2)-(3,4)"}, 3);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{" X", ":", " CALL  LINE13((1,2)-(3,4), 5)", ":"}));
}

}  // namespace
}  // namespace verto::testing
