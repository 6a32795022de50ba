// The constructs that stop the ordinary scan: REM and apostrophe comments,
// metacommands, continuation lines and a string left open at the line's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_error.h"
#include "core/token_list.h"
#include "platform/text_file.h"
#include "run/driver.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

struct ReadCase {
  std::string line;
  Lines tokens;   // tokens 1 to tokenCount
  Lines written;  // the output lines
};

void CheckReadCases(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE("[" + c.line + "]");
    TestRun tokenRun;
    EXPECT_EQ(TokensOf(tokenRun.ctx(), c.line), c.tokens);
    EXPECT_EQ(Tok(tokenRun.ctx(), tokenRun.ctx().line.tokenCount + 1), ":");
    TestRun writeRun;
    EXPECT_EQ(ConvertLine(writeRun.ctx(), c.line), c.written);
  }
}

// Tokenizes `line` with `following` as the rest of the source file, from
// which continuations are read.
Lines TokensWithSource(Context& ctx, const std::string& line, const std::string& following) {
  LineReader reader(following);
  FileLineSource source(reader);
  return TokensOf(ctx, line, &source);
}

TEST(LineReader, RemBecomesAnApostropheAndTwoBlanksWhereItIsAWord) {
  CheckReadCases({
      {"REM hello", {" '   hello"}, {"'   hello"}},
      {"REM", {" '  "}, {"'  "}},
      {"rem lower", {" '   lower"}, {"'   lower"}},
      {"REM: note", {" '  : note"}, {"'  : note"}},
      {"X = 1:REM note", {" X", " =", " 1", ":", "'   note"}, {"X = 1:'   note"}},
      {"X = 1: REM note", {" X", " =", " 1", ":", " '   note"}, {"X = 1: '   note"}},
      // After a blank, a tab or ":", REM followed by anything but a letter,
      // a digit or "." starts a remark.
      {"X = 1\tREM tab", {" X", " =", " 1", "\t'   tab"}, {"X = 1\t'   tab"}},
      {"X = 1 REM\tnote", {" X", " =", " 1", " '  \tnote"}, {"X = 1 '  \tnote"}},
      {"REM----", {" '  ----"}, {"'  ----"}},
      {"X = 1:REM****", {" X", " =", " 1", ":", "'  ****"}, {"X = 1:'  ****"}},
      {"X:REM:Y = 2", {" X", ":", "'  :Y = 2"}, {"X:'  :Y = 2"}},
      {"REM\t$DYNAMIC", {" '  \t$DYNAMIC"}, {"'  \t$DYNAMIC"}},
      // Words: REM with a letter, digit or "." after it, or inside a word.
      {"REMARK = 1", {" REMARK", " =", " 1"}, {"REMARK = 1"}},
      {"REM.X = 1", {" REM.X", " =", " 1"}, {"REM.X = 1"}},
      {"REM1 = 2", {" REM1", " =", " 2"}, {"REM1 = 2"}},
      {"X=(REM-1)", {" X", "=", "(", "REM", "-", "1", ")"}, {"X=(REM-1)"}},
      {"X = PREM", {" X", " =", " PREM"}, {"X = PREM"}},
      {"PRINT \"REM \"", {" PRINT", " \"REM \""}, {"PRINT \"REM \""}},
  });
}

TEST(LineReader, ACommentIsOneTokenAfterTheStatementBeforeIt) {
  CheckReadCases({
      {"X = 1 ' note", {" X", " =", " 1", " ' note"}, {"X = 1 ' note"}},
      {"X = 1: ' note", {" X", " =", " 1", ":", " ' note"}, {"X = 1: ' note"}},
      // A word or string written directly before the apostrophe stays a
      // token of the statement; a lone period goes into the comment.
      {"X = 1' note", {" X", " =", " 1", "' note"}, {"X = 1' note"}},
      {"PRINT \"a\"'c", {" PRINT", " \"a\"", "'c"}, {"PRINT \"a\"'c"}},
      {"X = 1 .' c", {" X", " =", " 1", " .' c"}, {"X = 1 .' c"}},
      {"X'$DYNAMIC", {" X", "'$DYNAMIC"}, {"X'$DYNAMIC"}},
      {"PRINT \"it's\" ' it's", {" PRINT", " \"it's\"", " ' it's"}, {"PRINT \"it's\" ' it's"}},
      // Colons, apostrophes, REM, DATA and "_" in a comment are its text.
      {"' a: b ' c REM d DATA 1 _", {" ' a: b ' c REM d DATA 1 _"}, {"' a: b ' c REM d DATA 1 _"}},
      {"X = 1 ' y = 2: _", {" X", " =", " 1", " ' y = 2: _"}, {"X = 1 ' y = 2: _"}},
  });
}

TEST(LineReader, TheStatementBeforeACommentIsConvertedWithoutIt) {
  TestRun run;
  EXPECT_EQ(ConvertLine(run.ctx(), "CLS 2 ' COUNT"), Lines{"CLS TEXT ' COUNT"});
  EXPECT_EQ(ConvertLine(run.ctx(), "X = COUNT: CLS 2 ' note"), Lines{"X = COUNT249 : CLS TEXT ' note"});
}

TEST(LineReader, CommentsThatNameAMetacommandBecomeMetastatements) {
  struct Case {
    std::string line;
    Lines written;
  } cases[] = {
      {"'$INCLUDE:'screen13.bi'", {"$INCLUDE\"SCREEN13.BI\""}},
      {"'$INCLUDE: 'mylib.bi'", {"$INCLUDE \"MYLIB.BI\""}},
      {"REM $INCLUDE: 'x.bi'", {"$INCLUDE \"X.BI\""}},
      {"'$STATIC", {"$STATIC"}},
      {"' $DYNAMIC", {"$DYNAMIC"}},
      {"REM $STATIC", {"$STATIC"}},
      {"rem $dynamic", {"$DYNAMIC"}},
      {"    '$DYNAMIC", {"    $DYNAMIC"}},
      // They stay comments: QB.BI or QBX.BI anywhere, no metacommand at
      // the start, or code before the comment.
      {"'$INCLUDE: 'QB.BI'", {"'$INCLUDE: 'QB.BI'"}},
      {"'$INCLUDE: 'qbx.bi'", {"'$INCLUDE: 'qbx.bi'"}},
      {"'$INCLUDE: 'mylib.bi' uses QBX.BI", {"'$INCLUDE: 'mylib.bi' uses QBX.BI"}},
      {"' see $DYNAMIC", {"' see $DYNAMIC"}},
      {"'\t$DYNAMIC", {"'\t$DYNAMIC"}},  // only blanks may come before the "$"
      // The rest of the comment is kept as written, as a comment of its own.
      {"'$INCLUDE: 'mouse.bi'  ' mouse routines", {"$INCLUDE \"MOUSE.BI\"  ' mouse routines"}},
      {"'$INCLUDE: 'util.bi' utilities", {"$INCLUDE \"UTIL.BI\"' utilities"}},
      {"'$DYNAMIC:  'needed", {"$DYNAMIC:  'needed"}},
      {"'$STATIC note", {"$STATIC' note"}},
      {"'$DYNAMICS", {"$DYNAMIC'S"}},
      // Without a closing quote the whole text is rewritten.
      {"'$INCLUDE: 'open.bi", {"$INCLUDE \"OPEN.BI"}},
      {"X = 1 '$DYNAMIC", {"X = 1 '$DYNAMIC"}},
      {"X = 1: ' $STATIC", {"X = 1: ' $STATIC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.line + "]");
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.line), c.written);
  }
}

TEST(LineReader, AMetastatementIsTheWholeLineWithAColonAfterIt) {
  TestRun run;
  Context& ctx = run.ctx();
  EXPECT_EQ(TokensOf(ctx, "'$INCLUDE: 'lib.bi'"), Lines{"$INCLUDE \"LIB.BI\""});
  EXPECT_EQ(Tok(ctx, 2), ":");
  EXPECT_EQ(ctx.text.sourceLineText, "$INCLUDE \"LIB.BI\":");
}

TEST(LineReader, AnIncludeIsAskedForByItsOwnLineOnly) {
  struct Case {
    const char* line;
    bool requested;
    const char* name;  // when requested
  } cases[] = {
      {"'$INCLUDE: 'lib.bi'", true, "LIB.BI"},
      {"REM $INCLUDE: 'x.bi'", true, "X.BI"},
      {"'$INCLUDE: 'QB.BI'", false, ""},
      {"'$DYNAMIC", false, ""},
      {"X = 1", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestRun run;
    Context& ctx = run.ctx();
    // Each after a line that asked for another include: a line starts
    // from a fresh line part.
    ConvertLine(ctx, "'$INCLUDE: 'before.bi'");
    ASSERT_TRUE(ctx.line.includeRequested);
    ConvertLine(ctx, c.line);
    EXPECT_EQ(ctx.line.includeRequested, c.requested);
    if (c.requested) {
      EXPECT_EQ(ctx.text.includeName, c.name);
    }
  }
}

TEST(LineReader, ContinuationJoinsTheNextPhysicalLines) {
  struct Case {
    std::string line, following;
    std::string joined;  // sourceLineText afterwards
    Lines tokens;
  } cases[] = {
      {"PRINT A; _", "   B\r\n", " PRINT A; B:", {" PRINT", " A", ";", " B"}},
      {"X = 1 + _", "  2 + _\r\n  3\r\nY = 9\r\n", " X = 1 + 2 + 3:",
       {" X", " =", " 1", " +", " 2", " +", " 3"}},
      // What follows the mark on its line is dropped, a comment too.
      {"Y = 2 + _  ' first part", "  4", " Y = 2 + 4:", {" Y", " =", " 2", " +", " 4"}},
      // Blanks around the continued text go, tabs stay.
      {"PRINT A; _", "  \t B  \r\n", " PRINT A; \t B:", {" PRINT", " A", ";", " \t B"}},
      {"PRINT A; _", "B\t\r\n", " PRINT A; B\t:", {" PRINT", " A", ";", " B"}},
      // The mark works wherever it stands outside strings and comments.
      {"X = A_", "B", " X = AB:", {" X", " =", " AB"}},
      {"IF A THEN _", "PRINT \"x_y\"", " IF A THEN PRINT \"x_y\":",
       {" IF", " A", " THEN", " PRINT", " \"x_y\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.line + "]");
    TestRun run;
    EXPECT_EQ(TokensWithSource(run.ctx(), c.line, c.following), c.tokens);
    EXPECT_EQ(run.ctx().text.sourceLineText, c.joined);
  }
}

TEST(LineReader, AContinuationReadsOnlyTheLinesItNeeds) {
  TestRun run;
  Context& ctx = run.ctx();
  LineReader reader("  2\r\nNEXT = 3\r\n");
  FileLineSource source(reader);
  TokensOf(ctx, "X = 1 + _", &source);
  std::string rest;
  ASSERT_TRUE(reader.ReadLine(rest));
  EXPECT_EQ(rest, "NEXT = 3");
}

TEST(LineReader, ARemarkIsNeverContinued) {
  // REM___ was once scanned as code, and its "_" swallowed the next line.
  for (const char* line : {"REM___", "X = 1: REM _", "' note _"}) {
    SCOPED_TRACE(line);
    TestRun run;
    LineReader reader("Y = 2\r\n");
    FileLineSource source(reader);
    TokensOf(run.ctx(), line, &source);
    std::string next;
    ASSERT_TRUE(reader.ReadLine(next));
    EXPECT_EQ(next, "Y = 2");
  }
}

TEST(LineReader, AContinuationOnTheLastLineEndsTheRunWithError62) {
  TestRun run;
  Context& ctx = run.ctx();
  LineReader reader("");
  FileLineSource source(reader);
  try {
    TokensOf(ctx, "PRINT A; _", &source);
    FAIL() << "no line was there to continue with";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 62);
  }

  TestRun whole;
  EXPECT_EQ(whole.Run({"P.BAS"}, "P.BAS", "X = 1\r\nPRINT A; _\r\n"), 1);
  EXPECT_NE(whole.console().err().find("Error = 62 Address = "), std::string::npos)
      << whole.console().err();
  EXPECT_NE(whole.console().err().find("source line 2"), std::string::npos) << whole.console().err();
  EXPECT_EQ(whole.files().files().count("P.VRT"), 0u);
}

TEST(LineReader, AStringOpenAtTheLineEndGoesStraightToTheDispatcher) {
  CheckReadCases({
      {"PRINT \"abc", {" PRINT", " \"abc"}, {"PRINT \"abc"}},
      {"X = 1: PRINT \"ab:c 'd", {" X", " =", " 1", ":", " PRINT", " \"ab:c 'd"},
       {"X = 1: PRINT \"ab:c 'd"}},
      {"PRINT \"a\"; \"b", {" PRINT", " \"a\"", ";", " \"b"}, {"PRINT \"a\"; \"b"}},
  });
  // The expression pass renames words reserved by PowerBASIC; the open
  // string's statement skips it.
  TestRun run;
  EXPECT_EQ(ConvertLine(run.ctx(), "PRINT COUNT; \"abc\""), Lines{"PRINT COUNT249 ; \"abc\""});
  EXPECT_EQ(ConvertLine(run.ctx(), "PRINT COUNT; \"abc"), Lines{"PRINT COUNT; \"abc"});
}

// A rewrite of a statement that is not the first of its line keeps the ":"
// before it; it knows it from the count of statement ends, which takes in
// the ends before a comment and at an open string.
TEST(LineReader, StatementsEndedByACommentOrAnOpenStringCountAsLaterStatements) {
  EXPECT_EQ(ConvertProgram({"X = 1: DIM SHARED a(10), b ' note"}),
            (Lines{"X = 1: DIM a(10) ' note", "SHARED a(),  b"}));
  EXPECT_EQ(ConvertProgram({"DIM SHARED a(10), b ' note"}), (Lines{"DIM a(10) ' note", "SHARED a(),  b"}));

  Lines screen = ConvertProgram({"SCREEN 13", "X = 1: PRINT \"abc"}, {"/SCREEN13"});
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen.back().rfind("X = 1: PRINT13 ", 0), 0u) << screen.back();
}

}  // namespace
}  // namespace verto::testing
