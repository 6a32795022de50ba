// The keyword form, the character search and the token list's editing
// primitives, on token lists laid out as the tokenizer leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "core/text.h"
#include "core/token_list.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

using Tokens = std::vector<std::string>;

// Each step draws one of eight edits and applies it to both the store and the vector. The seed is
// a constant, so a failing step number comes back on the next run; an added or reordered call of
// random() changes every step after it.
TEST(TokenStore, HoldsPiecesOfTheLineAndTextsOfItsOwnThroughEveryEdit) {
  // A token is a piece of the line or a text kept in the store; a long
  // random run of edits is checked step by step against a vector of
  // strings.
  std::mt19937 random(3);
  // Pieces are kept as an offset and a length into this text, and View gets the line again at each
  // comparison, so it must stay the same for the whole test.
  const std::string line = " PRINT a$; b + c: x = NOT y ' and a comment to the end of the line";
  TokenStore store;
  Tokens reference;
  // Texts of all lengths, short and long, each its own.
  auto text = [](int i) {
    // The length cycles through 0 to 22 repeated letters, and a multiple of 97 makes it 300 times
    // as long. Step 97 gives 5 * 300 = 1500 times "t" and then "97"; step 23 gives the digits
    // alone. The number at the end keeps the texts of different steps apart.
    return std::string(static_cast<size_t>(i % 23) * (i % 97 == 0 ? 300 : 1),
                       static_cast<char>('a' + i % 26)) +
           std::to_string(i);
  };
  auto piece = [&](std::string& bytes, size_t& offset, size_t& length) {
    offset = random() % line.size();
    // The offset is below the line's size, so the divisor is at least 2. The length runs from 0,
    // an empty piece, up to the rest of the line.
    length = random() % (line.size() - offset + 1);
    bytes = line.substr(offset, length);
  };
  for (int step = 0; step < 20000; ++step) {
    const size_t size = reference.size();
    // The position may equal the size, so the insertions also append. The edits that need an
    // existing token test at < size first and leave both lists alone otherwise.
    const size_t at = size == 0 ? 0 : random() % (size + 1);
    std::string bytes;
    size_t offset = 0, length = 0;
    switch (random() % 8) {
      case 0:
        store.push_back(text(step));
        reference.push_back(text(step));
        break;
      case 1:
        piece(bytes, offset, length);
        store.PushPiece(offset, length);
        reference.push_back(bytes);
        break;
      case 2:
        store.insert(at, text(step));
        reference.insert(reference.begin() + static_cast<long>(at), text(step));
        break;
      case 3: {
        Tokens more = {text(step), text(step + 1), text(step + 2)};
        store.InsertAll(at, more);
        reference.insert(reference.begin() + static_cast<long>(at), more.begin(), more.end());
        break;
      }
      case 4:
        if (at < size) {
          // One to three tokens go, cut to what is left: with 5 tokens and position 4 the count is
          // 1 whatever was drawn.
          size_t count = std::min<size_t>(1 + random() % 3, size - at);
          store.erase(at, count);
          reference.erase(reference.begin() + static_cast<long>(at),
                          reference.begin() + static_cast<long>(at + count));
        }
        break;
      case 5: {
        // The new size lies between 0 and three more than the old one. Growing the vector adds
        // empty strings, so the store's added tokens must read as empty too.
        size_t n = random() % (size + 4);
        store.resize(n);
        reference.resize(n);
        break;
      }
      case 6:
        if (at < size) {
          piece(bytes, offset, length);
          store.SetPiece(at, offset, length);
          reference[at] = bytes;
        }
        break;
      case 7:
        // About one step in 400 empties both lists, so the run goes through several cycles of
        // growing from nothing.
        if (random() % 50 == 0) {
          store.clear();
          reference.clear();
        } else if (at < size) {
          store.Set(at, text(step));
          reference[at] = text(step);
        }
        break;
    }
    ASSERT_EQ(store.size(), reference.size()) << "after step " << step;
    // All tokens are compared, not just the edited one, since an edit that moves entries or texts
    // can damage a token far from its position.
    for (size_t i = 0; i < reference.size(); ++i) {
      ASSERT_EQ(store.View(i, line), reference[i]) << "token " << i << " after step " << step;
    }
  }
}

TEST(Tok, ATokenTextStaysValidWhileTheListChanges) {
  // A rewrite may keep a token's text while it edits the list.
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" x", " =", " SADD", "(", "a$", ")"});
  // The view owns no characters; it points at the text of the third token, counted from 1.
  const std::string_view name = Tok(ctx, 3);
  for (int i = 0; i < 2000; ++i) InsertToken(ctx, 1, " filler" + std::to_string(i));
  // Of the 2000 fillers the last 500 stay in front, so " SADD" now stands at position 503. The
  // SetToken that follows replaces a filler and not the token whose text is held.
  DeleteTokens(ctx, 1, 1500);
  SetToken(ctx, 2, " STRPTR");
  EXPECT_EQ(name, " SADD");
}

TEST(TrimUpper, TrimsBlanksAndTabsAndUpperCasesOnlyAToZ) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"  ab ", "AB"},
      {"", ""},
      {" \t \t", ""},
      {"\tIf", "IF"},
      {"\t x y \t", "X Y"},  // inner blanks stay
      {"a\x84z", "A\x84Z"},  // code 132 is no letter
      {"\xe4\xf6x", "\xe4\xf6X"},
      {"@[`{az}", "@[`{AZ}"},  // the neighbours of A-Z and a-z stay
      {"Print$", "PRINT$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    EXPECT_EQ(TrimUpper(c.text), c.expected);
  }
}

// The expected value comes from upper-casing the whole text and searching that, so a miss must
// give npos and an empty search text position 0. "a AS" is a miss, as no blank follows the word.
TEST(FindUpper, FindsWhatTheUpperCasedTextWouldHold) {
  struct Case {
    std::string text, upper;
  } cases[] = {
      {"a AS INTEGER", " AS "}, {"a as integer", " AS "}, {"a aS b", " AS "}, {"a AS", " AS "},
      {"class a", " AS "},      {"", " AS "},             {"x", ""},           {"PRINT", "PRINT"},
      {"pRiNtx", "PRINT"},      {"prin", "PRINT"},        {"\xe4s AS", " AS "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "] [" + c.upper + "]");
    EXPECT_EQ(FindUpper(c.text, c.upper), UpperCase(c.text).find(c.upper));
  }
}

TEST(CopyBytes, CopiesEveryLengthExactlyAndWritesNothingAround) {
  const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
  // The source has 46 characters, so the longest copy, 40 from offset 3, stays inside it.
  for (size_t n = 0; n <= 40; ++n) {
    // Four "#" stand on each side of the copied range, and comparing the whole string shows a byte
    // written before or after it.
    std::string target(n + 8, '#');
    CopyBytes(target.data() + 4, source.data() + 3, n);
    EXPECT_EQ(target, "####" + source.substr(3, n) + "####") << "length " << n;
  }
}

// Positions count from 1, which leaves 0 free for "not found": in "A(1)(2)" the last ")" is the
// seventh character. An empty text or an empty search string gives 0 as well.
TEST(FindLastChar, GivesTheLastPositionOfTheFirstCharacterOrZero) {
  struct Case {
    std::string text, ch;
    int expected;
  } cases[] = {
      {"A(1)(2)", ")", 7}, {"A(1)(2)", "(", 5}, {"ABA", "AB", 3},  // only "A" counts
      {"ABC", "A", 1},     {"ABC", "X", 0},     {"", ")", 0},
      {"A)", "", 0},       {"a", "A", 0},  // exact bytes, no case folding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "] [" + c.ch + "]");
    EXPECT_EQ(FindLastChar(c.text, c.ch), c.expected);
  }
}

// The refused tokens are near misses: the right length with letters swapped, a word cut short or
// running on, a doubled colon, or an apostrophe with text after it.
TEST(IsTerminator, TakesTheKeywordFormOfColonApostropheThenAndElse) {
  struct Case {
    const char* token;
    bool terminator;
  } cases[] = {
      {":", true},      {" :", true},     {"\t: ", true},   {"'", true},
      {" THEN", true},  {"then", true},   {"\tElse ", true}, {" ELSE\t", true},
      {"", false},      {" ", false},     {"::", false},    {"' a comment", false},
      {" T", false},    {"E", false},     {" THE", false},  {" THENX", false},
      {" ELSEIF", false}, {" X:", false}, {" TEHN", false}, {" EL SE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTerminator(c.token), c.terminator) << "[" << c.token << "]";
  }
}

TEST(InsertToken, AppendsAfterTheLastTokenAndShiftsInTheMiddle) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" A", " B"});
  // The closing ":" stands at tokenCount + 1 and is not counted. Inserting at that position puts
  // the new token before it and moves it one further.
  InsertToken(ctx, ctx.line.tokenCount + 1, " C");
  EXPECT_EQ(ctx.line.tokenCount, 3);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{" A", " B", " C", ":"}));

  InsertToken(ctx, 2, " X");
  EXPECT_EQ(ctx.line.tokenCount, 4);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{" A", " X", " B", " C", ":"}));

  InsertToken(ctx, 1, "");  // an empty token counts like any other
  EXPECT_EQ(ctx.line.tokenCount, 5);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{"", " A", " X", " B", " C", ":"}));
}

TEST(DeleteToken, RemovesTheLastTokenOrOneInTheMiddle) {
  TestRun run;
  Context& ctx = run.ctx();
  SetTokens(ctx, {" A", " B", " C"});
  DeleteToken(ctx, 2);
  EXPECT_EQ(ctx.line.tokenCount, 2);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{" A", " C", ":"}));

  DeleteToken(ctx, ctx.line.tokenCount);
  EXPECT_EQ(ctx.line.tokenCount, 1);
  EXPECT_EQ(LineAndNext(ctx), (Tokens{" A", ":"}));
  EXPECT_EQ(Tok(ctx, 3), "") << "the entry behind the moved terminator is empty";
}

// In the first case " B" and " C" go, which brings the closing ":" next to the one at position 2.
// One of the two is dropped, so tokenCount falls from 4 to 1. A position already on a terminator
// removes nothing.
TEST(DeleteStatementTail, RemovesUpToTheTerminatorAndMergesADoubledColon) {
  struct Case {
    const char* name;
    Tokens tokens;
    int position;
    Tokens expected;  // tokens 1 to tokenCount + 1 afterwards
  } cases[] = {
      {"between two colons", {" A", ":", " B", " C"}, 3, {" A", ":"}},
      {"at the line's start", {" B", " C"}, 1, {":"}},
      {"the arguments only", {" CLS", " 1", ",", " 2"}, 2, {" CLS", ":"}},
      {"up to THEN", {" IF", " X", " THEN", " Y"}, 2, {" IF", " THEN", " Y", ":"}},
      {"up to ELSE", {" A", " ELSE", " B"}, 1, {" ELSE", " B", ":"}},
      {"up to an apostrophe", {" A", "'", " B"}, 1, {"'", " B", ":"}},
      {"up to a lower-case then", {" X", "\tthen"}, 1, {"\tthen", ":"}},
      {"on a colon", {" A", ":", " B"}, 2, {" A", ":", " B", ":"}},
      {"on THEN", {" IF", " X", " THEN"}, 3, {" IF", " X", " THEN", ":"}},
      {"on ELSE", {" A", " ELSE"}, 2, {" A", " ELSE", ":"}},
      {"on an apostrophe", {" A", " '"}, 2, {" A", " '", ":"}},
      // The merge ends the removal: the next statement stays.
      {"the merge ends it", {" A", ":", " B", ":", " C"}, 3, {" A", ":", " C", ":"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    Context& ctx = run.ctx();
    SetTokens(ctx, c.tokens);
    DeleteStatementTail(ctx, c.position);
    EXPECT_EQ(LineAndNext(ctx), c.expected);
    // The expected list includes the terminator, which tokenCount leaves out.
    EXPECT_EQ(ctx.line.tokenCount, static_cast<int>(c.expected.size()) - 1);
  }
}

TEST(DeleteStatementTail, WithoutATerminatorEndsTheRunWithError6) {
  TestRun run;
  Context& ctx = run.ctx();
  // No ":" after the last token.
  ctx.text.tokens.clear();
  // The empty first entry takes index 0, since tokens count from 1; " CALL" is token 1.
  for (const char* token : {"", " CALL", " ABSOLUTE"}) ctx.text.tokens.push_back(token);
  ctx.line.tokenCount = 2;
  try {
    DeleteStatementTail(ctx, 2);
    FAIL() << "the removal went on past the line";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 6);
  }
}

// Position and depth are both read and written. In the first case the depth goes to 1 at token 2,
// to 2 at token 3, back to 1 at token 5 and to 0 at token 8, where the search stops.
TEST(FindParenClose, StopsAtTheMatchingParenthesisOrAtAColon) {
  struct Case {
    const char* name;
    Tokens tokens;
    int position, depth;
    int expectedPosition, expectedDepth, expectedEnded;
  } cases[] = {
      {"depth 0 at the opening", {" A", "(", "(", "1", ")", ",", " 2", ")", " B"}, 2, 0, 8, 0, 0},
      {"depth 1 after the opening", {" A", "(", "(", "1", ")", ",", " 2", ")", " B"}, 3, 1, 8, 0, 0},
      {"blanks around parentheses", {" A", " (", "1", " )", " B"}, 2, 0, 4, 0, 0},
      {"unbalanced: stops at the colon", {" A", "(", "(", "1", ")"}, 2, 0, 6, 1, 1},
      {"a colon between", {" A", "(", "1", ":", " B", ")"}, 3, 1, 4, 1, 1},
      // Only spaces are trimmed: a tab beside a parenthesis makes another token.
      {"tabs beside parentheses", {" A", "(", "\t(", ")\t", " 1", ")"}, 2, 0, 6, 0, 0},
      {"a colon with blanks", {" A", "(", " 1", " : ", ")"}, 2, 0, 4, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    Context& ctx = run.ctx();
    SetTokens(ctx, c.tokens);
    // The flag starts as the opposite of what is expected, so a search that leaves it unset fails
    // in either case.
    ctx.statement.statementEnded = c.expectedEnded == 0;
    int position = c.position, depth = c.depth;
    FindParenClose(ctx, position, depth);
    EXPECT_EQ(position, c.expectedPosition);
    EXPECT_EQ(depth, c.expectedDepth);
    EXPECT_EQ(ctx.statement.statementEnded, c.expectedEnded);
  }
}

TEST(EmitCodeLine, DropsAColonThatComesFirstAndSkipsALineOfBlanks) {
  // Runs of spaces of every length around the multiples of four and eight,
  // since they are measured several at a time.
  struct Case {
    std::string indentation, code;
    std::vector<std::string> expected;  // the lines added
  } cases[] = {
      {"", "PRINT", {"PRINT"}},
      {"    ", "PRINT", {"    PRINT"}},
      {"\t", " : PRINT", {"\t : PRINT"}},
      {"   ", ":PRINT", {"   PRINT"}},
      {"", "       :X", {"       X"}},
      {"        ", "  : X", {"           X"}},
      {"    :", "X", {"    X"}},
      {"", "", {}},
      {"    ", "", {}},
      {"", "         ", {}},
      {"", "     \t", {"     \t"}},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // For each width the colon comes after the indentation, then after blanks in the code itself;
  // then both parts are blank and no line is added; last, a tab before the colon keeps it.
  for (size_t n = 0; n <= 20; ++n) {
    all.push_back({std::string(n, ' '), ":Y", {std::string(n, ' ') + "Y"}});
    all.push_back({"", std::string(n, ' ') + ":Y", {std::string(n, ' ') + "Y"}});
    all.push_back({std::string(n, ' '), std::string(n, ' '), {}});
    all.push_back({std::string(n, ' ') + "\t", ":Y", {std::string(n, ' ') + "\t:Y"}});
  }
  for (const Case& c : all) {
    SCOPED_TRACE("[" + c.indentation + "][" + c.code + "]");
    TestRun run;
    Context& ctx = run.ctx();
    // Only lines added by the call below may be compared.
    ctx.file.outputLines.clear();
    EmitCodeLine(ctx, c.indentation, c.code);
    EXPECT_EQ(ctx.file.outputLines.ToVector(), c.expected);
  }
}

TEST(EmitJoinedLine, WritesThePiecesJoinedAtEveryLength) {
  // Lines shorter than the stack buffer of 256 bytes, as long (n = 249)
  // and longer, pieces empty or not.
  for (size_t n : {size_t{0}, size_t{1}, size_t{200}, size_t{249}, size_t{250}, size_t{1000}}) {
    SCOPED_TRACE(n);
    TestRun run;
    Context& ctx = run.ctx();
    ctx.file.outputLines.clear();
    const std::string middle(n, 'x');
    // The fixed pieces add 4 + 3 characters, so n = 249 gives 256 and n = 250 gives 257, the first
    // length past the buffer.
    EmitJoinedLine(ctx, {"A = ", "", middle, "(1)"});
    // No pieces still make one empty line, unlike EmitCodeLine, which adds none for empty text.
    EmitJoinedLine(ctx, {});
    EXPECT_EQ(ctx.file.outputLines.ToVector(),
              (std::vector<std::string>{"A = " + middle + "(1)", ""}));
  }
}

}  // namespace
}  // namespace verto::testing
