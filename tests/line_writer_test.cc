// How a converted line's tokens become output lines: the 240-character limit
// with " _", cut string literals, re-laid DATA, wrapped comments, the leading
// colon and the deferred lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "output/line_writer.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

std::string Rep(char c, size_t n) { return std::string(n, c); }

// A string literal of n characters, quotes included, whose letters show
// where a cut fell.
std::string Literal(size_t n) {
  // The letter at index i is 'a' + i % 26, so the text opens with "bcd and repeats every 26
  // letters; a cut one place off gives a piece that differs from the expected substr. n must be at
  // least 2, since both quotes are written in any case.
  std::string text = "\"";
  for (size_t i = 1; i + 1 < n; ++i) text += static_cast<char>('a' + (i % 26));
  return text + "\"";
}

// DATA items A000 to A<last>: the first right after "DATA ", the others
// after ", ".
std::string DataItems(int first, int last) {
  std::string text;
  for (int k = first; k <= last; ++k) {
    // Numbers are padded to three digits, so k must stay within 0 to 999: for four digits the
    // unsigned 3 - number.size() would wrap round to a huge count. With equal widths each item
    // after the first adds exactly 6 characters, its ", " included.
    std::string number = std::to_string(k);
    if (k > first) text += ", ";
    text += "A" + std::string(3 - number.size(), '0') + number;
  }
  return text;
}

bool EndsWithMark(const std::string& line, const std::string& mark) { return EndsWith(line, mark); }

// The line without a trailing `mark`.
std::string WithoutMark(const std::string& line, const std::string& mark = " _") {
  // At most one mark goes, and a line that does not end in it comes back unchanged, so the last
  // line of a statement can be passed too.
  return EndsWithMark(line, mark) ? line.substr(0, line.size() - mark.size()) : line;
}

// The line without the mark of a cut literal (" + _") or of a broken line.
std::string WithoutLiteralMark(const std::string& line) {
  // The longer mark has to be tried first, because " + _" also ends in " _" and would otherwise
  // leave " +" behind. A broken code line whose own last token is "+" loses that token here, so
  // such lines need WithoutMark instead.
  return EndsWithMark(line, " + _") ? WithoutMark(line, " + _") : WithoutMark(line);
}

// The limit counts the indentation, with a tab as one character: 4 + 2 + 116 + 1 + 117 is 240 and
// stays whole, while a last word of 118 makes 241. The moved word keeps the blank before it, which
// is why five blanks, not four, precede the 118 letters.
TEST(LineWriter, ALineOf240CharactersIsWholeAndOneMoreMovesTheLastToken) {
  struct Case {
    std::string indentation;
    size_t last;  // length of the last word
    Lines expected;
  } cases[] = {
      {"    ", 117, {"    A " + Rep('b', 116) + " " + Rep('c', 117)}},
      {"    ", 118, {"    A " + Rep('b', 116) + " _", "     " + Rep('c', 118)}},
      {"\t\t", 119, {"\t\tA " + Rep('b', 116) + " " + Rep('c', 119)}},
      {"\t\t", 120, {"\t\tA " + Rep('b', 116) + " _", "\t\t " + Rep('c', 120)}},
  };
  for (const Case& c : cases) {
    std::string line = c.indentation + "A " + Rep('b', 116) + " " + Rep('c', c.last);
    SCOPED_TRACE("length " + std::to_string(line.size()));
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), line), c.expected);
  }
}

// With 233 blanks and 8 letters the line would be 241 long, so one blank goes; 300 blanks shrink
// to the same 232. The 238 y's with their own blank take 239, which leaves room for one of the
// four indentation blanks. A token that is over 240 by itself cannot be helped by shortening, so
// it gets the whole indentation.
TEST(LineWriter, ATokenThatDoesNotFitStartsALineOfItsOwn) {
  struct Case {
    const char* name;
    std::string line;
    Lines expected;
  } cases[] = {
      // The indentation is cut short where a token fits a line by itself
      // but not after the whole indentation.
      {"first token too long for the indentation", "  " + Rep('x', 239), {" " + Rep('x', 239)}},
      {"first word after 233 blanks", Rep(' ', 233) + "ABCDEFGH", {Rep(' ', 232) + "ABCDEFGH"}},
      {"first word after 300 blanks", Rep(' ', 300) + "ABCDEFGH", {Rep(' ', 232) + "ABCDEFGH"}},
      {"continuation token too long for the indentation", "    A " + Rep('y', 238),
       {"    A _", "  " + Rep('y', 238)}},
      {"over-long token after 300 blanks", Rep(' ', 300) + Rep('x', 241),
       {Rep(' ', 238) + " _", Rep(' ', 300) + Rep('x', 241)}},
      {"first token too long, no indentation", Rep('x', 241), {" _", Rep('x', 241)}},
      {"first token of 240", Rep('x', 240), {Rep('x', 240)}},
      // A plain token over 240 characters is written whole.
      {"over-long token in the middle", "A " + Rep('y', 300) + " B", {"A _", " " + Rep('y', 300) + " _", " B"}},
      {"over-long token last", "  A " + Rep('y', 300), {"  A _", "   " + Rep('y', 300)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.line), c.expected);
  }
}

// In the first case four blanks are the indentation and the fifth belongs to the token after the
// colon. Only one colon is taken, so "::" leaves ":".
TEST(LineWriter, ALeadingColonIsRemovedAndTheIndentationKept) {
  struct Case {
    std::string line;
    Lines expected;
  } cases[] = {
      {"    : X = 1", {"     X = 1"}},
      {":X = 1", {"X = 1"}},
      {":", {""}},
      {"  :", {"  "}},
      {"::", {":"}},
      {"X = 1:", {"X = 1:"}},  // only a leading one
      {"\t: X = 1", {"\t: X = 1"}},  // only blanks may stand before it, not tabs
  };
  for (const Case& c : cases) {
    // The copy of untouched lines and the writer both drop the colon.
    for (bool copy : {true, false}) {
      SCOPED_TRACE("[" + c.line + "]" + (copy ? " copied" : " written from tokens"));
      TestRun run;
      run.ctx().run.copyUntouchedLines = copy;
      EXPECT_EQ(ConvertLine(run.ctx(), c.line), c.expected);
    }
  }
}

// A comment that makes the line longer than 240 leaves the indentation on a line of its own, and
// its pieces start at the left margin. Positions count from 1 after the apostrophe: in the first
// case "!" is at 126 and ends its line, and the 150 b's that remain offer no break, so they are
// cut at 120 and leave 30.
TEST(LineWriter, LongCommentsAreWrappedAfterABreakCharacterAt121OrLater) {
  struct Case {
    const char* name;
    std::string indentation, text;  // text: the comment after its apostrophe
    Lines expected;
  } cases[] = {
      {"after a break character", "    ", Rep('a', 125) + "!" + Rep('b', 150),
       {"    ", "'" + Rep('a', 125) + "!", "'" + Rep('b', 120), "'" + Rep('b', 30)}},
      {"hard cut without break characters", "", Rep('c', 300),
       {"", "'" + Rep('c', 120), "'" + Rep('c', 120), "'" + Rep('c', 60)}},
      {"a break character before 121 does not count", "", "x-" + Rep('a', 250),
       {"", "'x-" + Rep('a', 118), "'" + Rep('a', 120), "'" + Rep('a', 12)}},
      {"a break character at 120 does not count", "\t", Rep('a', 119) + ",bbbb." + Rep('c', 200),
       {"\t", "'" + Rep('a', 119) + ",bbbb.", "'" + Rep('c', 120), "'" + Rep('c', 80)}},
      {"a break character at 121", "", Rep('a', 120) + "," + Rep('b', 150),
       {"", "'" + Rep('a', 120) + ",", "'" + Rep('b', 120), "'" + Rep('b', 30)}},
      {"240 characters in all are not wrapped", "", Rep('d', 239), {"'" + Rep('d', 239)}},
      {"241 characters in all are", "", Rep('d', 240), {"", "'" + Rep('d', 120), "'" + Rep('d', 120)}},
      // An indentation too long for the comment is written alone, however
      // long; an empty comment leaves no apostrophe.
      {"an indentation of 241 blanks", Rep(' ', 241), "abc", {Rep(' ', 241), "'abc"}},
      {"an empty comment after 241 blanks", Rep(' ', 241), "", {Rep(' ', 241)}},
      {"an empty comment after 240 blanks", Rep(' ', 240), "", {Rep(' ', 240)}},
      {"an empty comment after 239 blanks fits", Rep(' ', 239), "", {Rep(' ', 239) + "'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    // The apostrophe counts towards the 240: 239 blanks and an empty comment just fit, while 240
    // blanks make 241 and the apostrophe is dropped.
    EXPECT_EQ(ConvertLine(run.ctx(), c.indentation + "'" + c.text), c.expected);
  }
}

TEST(LineWriter, EveryBreakCharacterEndsAWrappedCommentLine) {
  for (char ch : std::string(" !?.,;:-")) {
    SCOPED_TRACE(std::string("[") + ch + "]");
    TestRun run;
    // The tested character is at position 131, and 252 characters in all force the wrap. It has to
    // stay at the end of its line, a blank included, and the 120 b's then fit one line without a
    // further cut.
    std::string text = Rep('a', 130) + ch + Rep('b', 120);
    EXPECT_EQ(ConvertLine(run.ctx(), "'" + text), (Lines{"", "'" + Rep('a', 130) + ch, "'" + Rep('b', 120)}));
  }
}

// After code the comment's own apostrophe is wrapped as part of the text, and each piece gets
// another in front, so only the first piece shows two. The blank before the comment is dropped,
// but the colon that ends the statement stays.
TEST(LineWriter, ACommentAfterCodeIsWrappedBelowItWithADoubledApostrophe) {
  TestRun run;
  std::string comment = "'" + Rep('x', 125) + "-" + Rep('y', 120);
  EXPECT_EQ(ConvertLine(run.ctx(), "  Y = 2 " + comment),
            (Lines{"  Y = 2", "''" + Rep('x', 125) + "-", "'" + Rep('y', 120)}));
  EXPECT_EQ(ConvertLine(run.ctx(), "Y = 2: " + comment),
            (Lines{"Y = 2:", "''" + Rep('x', 125) + "-", "'" + Rep('y', 120)}));
}

// Literals have a limit of their own: 220 characters after "PRINT " would fit in 240 and are still
// cut. For 450, the cut at 230 leaves 220 characters, 221 with the new opening quote; that is
// within 201 to 230, so the next piece takes 200, of which 199 are from the source, and the last
// starts at 230 + 199 = 429. At 201 only the closing quote is left over, which gives the empty
// literal. Pieces carry no indentation.
TEST(LineWriter, LongStringLiteralsAreCutIntoCompleteLiteralsJoinedByPlus) {
  struct Case {
    const char* name;
    std::string line;
    Lines expected;
  } cases[] = {
      {"200 characters stay whole", "PRINT " + Literal(200), {"PRINT " + Literal(200)}},
      {"250 characters, last token", "PRINT " + Literal(250),
       {"PRINT _", Literal(250).substr(0, 230) + "\" + _", "\"" + Literal(250).substr(230)}},
      // A rest of 201 to 230 characters is cut at 200.
      {"220 characters", "PRINT " + Literal(220),
       {"PRINT _", Literal(220).substr(0, 200) + "\" + _", "\"" + Literal(220).substr(200)}},
      {"201 characters", "PRINT " + Literal(201), {"PRINT _", Literal(201).substr(0, 200) + "\" + _", "\"\""}},
      {"450 characters: a cut at 230, then at 200", "PRINT " + Literal(450),
       {"PRINT _", Literal(450).substr(0, 230) + "\" + _", "\"" + Literal(450).substr(230, 199) + "\" + _",
        "\"" + Literal(450).substr(429)}},
      {"followed by more tokens", "  PRINT " + Literal(250) + "; X",
       {"  PRINT _", Literal(250).substr(0, 230) + "\" + _", "\"" + Literal(250).substr(230) + " _", "; X"}},
      // The literal is judged without the blanks and tabs before it.
      {"after a tab", "A$ =\t" + Literal(250),
       {"A$ = _", Literal(250).substr(0, 230) + "\" + _", "\"" + Literal(250).substr(230)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.line), c.expected);
  }
}

// The first line is filled up to the general limit: "DATA " and 39 items make 5 + 39 * 4 + 38 * 2
// = 237, and another item would make 243. The later lines are shorter, have two blanks after the
// keyword and end without a continuation mark, as each is a statement of its own.
TEST(LineWriter, LongDataIsReLaidAsDataStatementsOfAbout120Characters) {
  TestRun run;
  Lines lines = ConvertLine(run.ctx(), "DATA " + DataItems(0, 99));
  EXPECT_EQ(lines, (Lines{"DATA " + DataItems(0, 38), "DATA  " + DataItems(39, 59),
                          "DATA  " + DataItems(60, 79), "DATA  " + DataItems(80, 99)}));
}

TEST(LineWriter, ReLaidDataKeepsEveryItemAndOnlyTheFirstLineIsIndented) {
  for (int last : {45, 80, 150, 300}) {
    SCOPED_TRACE("items 0 to " + std::to_string(last));
    TestRun run;
    Lines lines = ConvertLine(run.ctx(), "   DATA " + DataItems(0, last));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("   DATA A000,", 0), 0u);
    // Skips three blanks and "DATA ", 8 characters; the later lines are cut after the 6 of "DATA
    // ".
    std::string items = lines[0].substr(8);
    for (size_t i = 1; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].rfind("DATA  A", 0), 0u) << lines[i];
      // The allowance is 5 for "DATA ", 120 for the items and 5 more, because a line may run
      // slightly past 120: items 39 to 59 take 124 characters and a second blank, 130 in all.
      EXPECT_LE(lines[i].size(), 5u + 120u + 5u) << lines[i];
      // The comma at each break is not written out, so it is put back here; a comma left at either
      // end of a line would show up doubled in the comparison.
      items += ", " + lines[i].substr(6);
    }
    EXPECT_EQ(items, DataItems(0, last)) << "no item lost, no comma doubled";
  }
}

TEST(LineWriter, DataIsReLaidFromTheKeywordWhenTheKeywordDoesNotFit) {
  TestRun run;
  // The code is 4 + 232 + 1 = 237 characters long, and " DATA" would bring it to 242. The line
  // therefore ends after its colon, without " _", and DATA starts a new statement.
  std::string code = "X = " + Rep('n', 232) + ":";
  EXPECT_EQ(ConvertLine(run.ctx(), code + " DATA 1, 2"), (Lines{code, "DATA 1, 2"}));
}

TEST(LineWriter, DataWrittenRightAfterAColonIsBrokenLikeCode) {
  TestRun run;
  Lines lines = ConvertLine(run.ctx(), "X:DATA " + DataItems(0, 99));
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_NE(lines[i].rfind("DATA ", 0), 0u);
    EXPECT_EQ(EndsWithMark(lines[i], " _"), i + 1 < lines.size());
    joined += WithoutMark(lines[i]);
  }
  // Here the keyword has no blank before it, and the lines are continued with " _" instead of
  // repeating DATA. The expected text has a second colon that the source line does not.
  EXPECT_EQ(joined, "X::DATA " + DataItems(0, 99));
}

TEST(LineWriter, DeferredLinesFollowEveryLineOfTheirStatement) {
  struct Case {
    const char* name;
    std::string line;
  } cases[] = {
      {"one line", "DIM a(10)"},
      {"continued line", "X = " + Rep('a', 150) + " + " + Rep('b', 150)},
      {"wrapped comment", "DIM a(10) ' " + Rep('c', 300)},
      {"re-laid DATA", "DATA " + DataItems(0, 99)},
      {"cut literal", "PRINT " + Literal(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    Context& ctx = run.ctx();
    ctx.file.outputLines.clear();
    TokensOf(ctx, c.line);
    // The deferred lines are put in by hand between tokenizing and writing, so the result does not
    // depend on a conversion that creates them. The writer empties the list and resets the flag,
    // otherwise the same lines would follow the next statement too.
    ctx.line.deferred.lines = {"SHARED a()", "DIM b AS INTEGER"};
    ctx.line.deferred.pending = true;
    WriteConvertedLine(ctx);
    Lines lines = ctx.file.outputLines.ToVector();
    // At least one line of the statement and the two deferred ones; the check also keeps
    // lines.end() - 2 valid.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"SHARED a()", "DIM b AS INTEGER"}));
    EXPECT_FALSE(ctx.line.deferred.pending);
    EXPECT_TRUE(ctx.line.deferred.lines.empty());
  }
}

TEST(LineWriter, ALineWithoutTokensWritesOnlyAPendingDeferredLine) {
  TestRun run;
  Context& ctx = run.ctx();
  ctx.file.outputLines.clear();
  ctx.text.tokens.clear();
  // Tokens are counted from 1, so index 0 holds an empty entry even when tokenCount is 0.
  ctx.text.tokens.push_back("");
  ctx.line.tokenCount = 0;
  ctx.text.indentation = "  ";
  WriteConvertedLine(ctx);
  // Without tokens not even the indentation is written; the deferred line below comes out with
  // just the blanks it already holds.
  EXPECT_TRUE(ctx.file.outputLines.empty());
  ctx.line.deferred.lines = {"  SHARED a"};
  ctx.line.deferred.pending = true;
  WriteConvertedLine(ctx);
  EXPECT_EQ(ctx.file.outputLines.ToVector(), Lines{"  SHARED a"});
  EXPECT_FALSE(ctx.line.deferred.pending);
}

// A lone comma is both first and last and gives an empty text. Blanks are not skipped, so they
// shield the commas behind them.
TEST(StripOuterCommas, RemovesAtMostOneCommaAtEachEnd) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {",A, B,", "A, B"}, {",,A,,", ",A,"}, {"A", "A"}, {",", ""}, {"", ""}, {" ,A, ", " ,A, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    EXPECT_EQ(StripOuterCommas(c.text), c.expected);
  }
}

// Lines of every length and shape: each written line holds at most 240
// characters before its continuation mark, and nothing of the source is
// lost or reordered.
TEST(LineWriter, LinesOfEveryLengthKeepToTheLimitAndLoseNothing) {
  for (int n = 1; n <= 120; ++n) {
    std::string code = "X = A1";
    // Every third term is joined without blanks, so breaks fall before tokens with and without a
    // leading blank.
    for (int k = 2; k <= n; ++k) code += (k % 3 == 0 ? "+B" : " + A") + std::to_string(k * 7);
    std::string indentation = n % 2 == 0 ? "    " : "\t";
    SCOPED_TRACE("code of " + std::to_string(code.size()) + " characters");
    TestRun run;
    Lines lines = ConvertLine(run.ctx(), indentation + code);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].rfind(indentation, 0), 0u) << lines[i];
      EXPECT_LE(WithoutMark(lines[i]).size(), 240u) << lines[i];
      EXPECT_EQ(EndsWithMark(lines[i], " _"), i + 1 < lines.size()) << lines[i];
      // The indentation is repeated on each continued line, so it is kept from the first only.
      // WithoutMark is right here: the code has plus signs of its own, and one at the end of a
      // line must stay.
      joined += WithoutMark(lines[i]).substr(i == 0 ? 0 : indentation.size());
    }
    EXPECT_EQ(joined, indentation + code);
  }

  // The lengths run from 150 to 720 and so cover literals left whole, those cut at 200 and those
  // cut at 230 first.
  for (size_t length = 150; length <= 720; length += 19) {
    std::string literal = Literal(length);
    SCOPED_TRACE("literal of " + std::to_string(length) + " characters");
    TestRun run;
    Lines lines = ConvertLine(run.ctx(), "  PRINT " + literal + "; " + literal);
    std::string content;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string text = WithoutLiteralMark(lines[i]);
      EXPECT_LE(text.size(), 240u) << lines[i];
      if (EndsWithMark(lines[i], " + _")) {
        // A piece: a complete literal, and the next piece opens a literal.
        EXPECT_EQ(text.front(), '"') << lines[i];
        EXPECT_EQ(text.back(), '"') << lines[i];
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(lines[i + 1].front(), '"') << lines[i + 1];
      }
      // Taking the first and last quote works because a line holds at most one literal or piece.
      // Two on one line would bring the quotes between them into the content and fail the
      // comparison.
      size_t open = text.find('"'), close = text.rfind('"');
      if (open != std::string::npos) content += text.substr(open + 1, close - open - 1);
    }
    std::string inner = literal.substr(1, literal.size() - 2);
    EXPECT_EQ(content, inner + inner);
  }

  for (int words = 20; words <= 90; words += 3) {
    std::string text;
    for (int k = 0; k < words; ++k) text += (k % 4 == 0 ? " word" : " x") + std::to_string(k);
    SCOPED_TRACE("comment of " + std::to_string(text.size()) + " characters");
    TestRun run;
    Lines lines = ConvertLine(run.ctx(), "IF A THEN B = 1 '" + text);
    std::string wrapped;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 240u) << lines[i];
      if (lines.size() > 1 && i > 0) {
        ASSERT_EQ(lines[i][0], '\'');
        // The words are at most 7 characters with their blank, as in " word88", so the first blank
        // at 121 or later is at 127 at the latest. With the apostrophe that makes 128, within the
        // 129 allowed.
        EXPECT_LE(lines[i].size(), 121u + 8u) << lines[i];
        wrapped += lines[i].substr(1);
      }
    }
    if (lines.size() > 1) {
      // Dropping one apostrophe from each wrapped line leaves the second one of the first piece,
      // hence the "'" before the text. A comment that stayed on the code's line is checked for
      // length only.
      EXPECT_EQ(wrapped, "'" + text);
    }
  }
}

}  // namespace
}  // namespace verto::testing
