// The conversion of a whole source file: the header, blank lines, line ends
// of every kind, Ctrl-Z, continuation lines, bytes above 127, and programs
// long enough to be flushed to the work file many times.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

constexpr size_t kHeaderLines = 5;

Lines AfterHeader(Lines lines) {
  if (lines.size() < kHeaderLines) return {"<no header>"};
  lines.erase(lines.begin(), lines.begin() + kHeaderLines);
  return lines;
}

std::string CrLf(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// A comment line that the writer wraps into an empty line and three comment
// lines.
const std::string kLongComment = "'" + std::string(300, 'c');
const Lines kLongCommentWritten = {"", "'" + std::string(120, 'c'), "'" + std::string(120, 'c'),
                                   "'" + std::string(60, 'c')};

// A program of several thousand lines, with long runs of blank lines and
// lines that give several output lines, and the output it must give.
struct LongProgram {
  Lines source, expected;
  long nonBlank = 0;
};

LongProgram MakeLongProgram() {
  LongProgram p;
  auto code = [&](int n) {
    for (int i = 0; i < n; ++i) {
      std::string line = "V" + std::to_string(p.source.size()) + " = " + std::to_string(i);
      p.source.push_back(line);
      p.expected.push_back(line);
      ++p.nonBlank;
    }
  };
  auto blanks = [&](int n) {
    for (int i = 0; i < n; ++i) {
      p.source.push_back(i % 3 == 0 ? "" : (i % 3 == 1 ? "\t" : "   "));
      p.expected.push_back(" ");
    }
  };
  auto comments = [&](int n) {
    for (int i = 0; i < n; ++i) {
      p.source.push_back(kLongComment);
      p.expected.insert(p.expected.end(), kLongCommentWritten.begin(), kLongCommentWritten.end());
      ++p.nonBlank;
    }
  };
  code(700);
  comments(150);  // crosses 1000 waiting lines in the middle of a wrapped comment run
  blanks(1500);
  code(333);
  blanks(1001);
  comments(260);
  code(5);
  blanks(999);
  return p;
}

// True for the header's date line, "'MM-DD-YYYY  HH:MM".
bool IsDateLine(const std::string& line) {
  const std::string shape = "'00-00-0000  00:00";
  if (line.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (shape[i] == '0' ? !digit : line[i] != shape[i]) return false;
  }
  return line[1] <= '1' && line[4] <= '3' && line[13] <= '2' && line[16] <= '5';
}

TEST(Driver, WritesTheHeaderThenBlankLinesAsOneBlank) {
  TestRun run;
  ASSERT_EQ(run.Run({"prog.bas"}, "prog.bas", "X = 1\r\n\r\n\t\r\n   \r\n  Y = 2 \t\r\n"), 0)
      << run.console().err();
  Lines lines = run.FileLines("prog.VRT");
  ASSERT_GE(lines.size(), kHeaderLines);
  EXPECT_EQ(lines[0], "'Converted by VERTO Version 2 from PROG.BAS");
  EXPECT_TRUE(IsDateLine(lines[1])) << lines[1];
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "$OPTION SIGNED ON");
  EXPECT_EQ(lines[4], "OPTION BINARY BASE 1");
  EXPECT_EQ(AfterHeader(lines), (Lines{"X = 1", " ", " ", " ", "  Y = 2"}));
  EXPECT_NE(run.console().out().find("Converting Line 2 \n"), std::string::npos) << run.console().out();
}

TEST(Driver, ALongProgramKeepsEveryLineInOrderThroughTheFlushes) {
  LongProgram program = MakeLongProgram();
  ASSERT_GT(program.expected.size(), 5000u);
  TestRun run;
  ASSERT_EQ(run.Run({"PROG.BAS"}, "PROG.BAS", CrLf(program.source)), 0) << run.console().err();
  EXPECT_EQ(AfterHeader(run.FileLines("PROG.VRT")), program.expected);
  EXPECT_NE(run.console().out().find("Converting Line " + std::to_string(program.nonBlank) + " \n"),
            std::string::npos);
  std::set<std::string> names;
  for (const auto& entry : run.files().files()) names.insert(entry.first);
  EXPECT_EQ(names, (std::set<std::string>{"/home/Screen13.dat", "/home/pbonly.dat", "/home/pbonlyfl.dat",
                                          "PROG.BAS", "PROG.VRT"}))
      << "the work file and the support file are gone";
}

// Lines whose CR LF pairs fall across every 4096-byte boundary of the file,
// so that a reader that fills a buffer in such blocks meets a CR at the end
// of one block and its LF at the start of the next.
TEST(Driver, LineEndsSplitAcrossReadBlocksEndOneLine) {
  std::string bytes;
  Lines expected;
  int k = 0;
  auto nextLine = [&](std::string& source, std::string& written) {
    ++k;
    if (k % 7 == 3) {
      source = "";
      written = " ";
    } else if (k % 7 == 5) {
      source = "\t";
      written = " ";
    } else {
      source = written = "V" + std::to_string(k) + " = " + std::to_string(k % 13);
    }
  };
  std::string source, written;
  nextLine(source, written);
  for (size_t boundary = 4096; boundary <= 200704; boundary += 4096) {
    while (bytes.size() + source.size() + 2 + 64 < boundary) {
      bytes += source + "\r\n";
      expected.push_back(written);
      nextLine(source, written);
    }
    // A line that puts its CR last in the block.
    std::string pad = "P = 1 '" + std::string(boundary - 1 - bytes.size() - 7, 'p');
    bytes += pad + "\r\n";
    expected.push_back(pad);
  }
  ScratchDir dir;
  dir.Write("BIG.BAS", bytes);
  ProgramRun run = RunVerto(dir, {"BIG.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(AfterHeader(CrLfLines(dir.Read("BIG.VRT"))), expected);
}

TEST(Driver, SourceLinesEndAtCrAtLfOrAtCtrlZ) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"CR LF", "A = 1\r\nB = 2\r\n", {"A = 1", "B = 2"}},
      {"CR only", "A = 1\rB = 2\r", {"A = 1", "B = 2"}},
      {"LF only", "A = 1\nB = 2\n", {"A = 1", "B = 2"}},
      {"mixed", "A = 1\nB = 2\r\nC = 3\rD = 4", {"A = 1", "B = 2", "C = 3", "D = 4"}},
      {"no final line end", "A = 1\r\nB = 2", {"A = 1", "B = 2"}},
      {"LF CR is two line ends", "A = 1\n\rB = 2\r\n", {"A = 1", " ", "B = 2"}},
      {"CR CR LF is two line ends", "A = 1\r\r\nB = 2\r\n", {"A = 1", " ", "B = 2"}},
      {"a blank line at the end", "A = 1\r\n\r\n", {"A = 1", " "}},
      // Ctrl-Z ends the source only where no other byte than Ctrl-Z, CR
      // and LF follows it: an arrow typed into a string loses no line.
      {"Ctrl-Z inside a string", "PRINT \"\x1A\"\r\nB = 2\r\n", {"PRINT \"\x1A\"", "B = 2"}},
      {"Ctrl-Z at a line start", "A = 1\r\n\x1A" "B = 2\r\n", {"A = 1", "\x1A" "B = 2"}},
      {"Ctrl-Z last", "A = 1\r\n\x1A", {"A = 1"}},
      {"Ctrl-Z with line ends after it", "A = 1\r\n\x1A\r\n\x1A\x1A\r\n", {"A = 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("P.BAS", c.bytes);
    ProgramRun run = RunVerto(dir, {"P.BAS"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string written = dir.Read("P.VRT");
    EXPECT_EQ(AfterHeader(CrLfLines(written)), c.expected);
    size_t crs = 0, lfs = 0, pairs = 0;
    for (size_t i = 0; i < written.size(); ++i) {
      crs += written[i] == '\r';
      lfs += written[i] == '\n';
      pairs += written.compare(i, 2, "\r\n") == 0;
    }
    EXPECT_TRUE(crs == pairs && lfs == pairs) << "every written line ends with CR LF";
  }
}

TEST(Driver, ASourceThatEndsAtOnceWithCtrlZIsEmpty) {
  TestRun run;
  EXPECT_EQ(run.Run({"P.BAS"}, "P.BAS", "\x1A\r\n"), 1);
  EXPECT_NE(run.console().err().find("Error = 62 Address = "), std::string::npos) << run.console().err();
}

const std::string kMark = "\xEF\xBB\xBF";  // the UTF-8 byte order mark

TEST(Driver, AByteOrderMarkIsLeftOutAndTheConsoleSaysSoAfterTheSummary) {
  TestRun run;
  ASSERT_EQ(run.Run({"P.BAS"}, "P.BAS", kMark + "PCOPY 1, 0\r\nCOMMON SHARED a\r\nSCREEN 13\r\n"), 0)
      << run.console().err();
  // The first statement converts as it would without the mark.
  Lines body = AfterHeader(run.FileLines("P.VRT"));
  EXPECT_NE(std::find(body.begin(), body.end(), "PAGECOPY 1, 0"), body.end());
  for (const std::string& line : body) EXPECT_EQ(line.find(kMark), std::string::npos) << line;
  const std::string& out = run.console().out();
  const size_t timed = out.find("Timed used = ");
  const size_t summary = out.find("3 source lines converted; ");
  const size_t mark = out.find("\nP.BAS starts with a UTF-8 byte order mark; it is left out.\n");
  const size_t hint = out.find("\nP.BAS sets SCREEN 13: ");
  ASSERT_NE(mark, std::string::npos) << out;
  EXPECT_TRUE(timed < summary && summary < mark && mark < hint) << out;
  EXPECT_EQ(run.console().err(), "");
}

TEST(Driver, TheByteOrderMarkLineGoesToStandardErrorWhereStandardOutputHasNoChatter) {
  for (const char* option : {"-q", "--diff"}) {
    SCOPED_TRACE(option);
    TestRun run;
    ASSERT_EQ(run.Run({option, "P.BAS"}, "P.BAS", kMark + "X = 1\r\n"), 0) << run.console().err();
    EXPECT_EQ(run.console().err(), "P.BAS starts with a UTF-8 byte order mark; it is left out.\n");
    EXPECT_EQ(run.console().out().find("byte order mark"), std::string::npos);
  }
}

TEST(Driver, TheDiffShowsTheByteOrderMarkGoing) {
  TestRun run;
  ASSERT_EQ(run.Run({"--diff", "P.BAS"}, "P.BAS", kMark + "X = 1\r\nY = 2\r\n"), 0);
  const std::string& diff = run.console().out();
  EXPECT_NE(diff.find("\n-" + kMark + "X = 1\r\n"), std::string::npos) << diff;
  EXPECT_NE(diff.find("\n+X = 1\r\n"), std::string::npos) << diff;
  EXPECT_NE(diff.find("\n Y = 2\r\n"), std::string::npos) << diff;
}

TEST(Driver, OnlyAMarkAtTheVeryStartIsLeftOut) {
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    Lines expected;  // after the header, when the run converts
  } cases[] = {
      {"before a blank first line", kMark + "\r\nX = 1\r\n", 0, {" ", "X = 1"}},
      {"before an indented line", kMark + "  X = 1\r\n", 0, {"  X = 1"}},
      {"on a later line", "X = 1\r\n" + kMark + "Y = 2\r\n", 0, {"X = 1", kMark + "Y = 2"}},
      {"twice", kMark + kMark + "X = 1\r\n", 0, {kMark + "X = 1"}},
      {"part of a mark", "\xEF\xBB" "X = 1\r\n", 0, {"\xEF\xBB" "X = 1"}},
      // The mark goes before the Ctrl-Z rule: a source that is only the
      // mark, or the mark and an end of text, is empty.
      {"alone", kMark, 1, {}},
      {"before Ctrl-Z", kMark + "\x1A\r\n", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun run;
    ASSERT_EQ(run.Run({"P.BAS"}, "P.BAS", c.bytes), c.status) << run.console().err();
    const bool said = run.console().out().find("byte order mark") != std::string::npos;
    if (c.status == 0) {
      EXPECT_EQ(AfterHeader(run.FileLines("P.VRT")), c.expected);
    } else {
      EXPECT_NE(run.console().err().find("Error = 62 Address = "), std::string::npos)
          << run.console().err();
    }
    EXPECT_EQ(said, c.bytes.compare(0, 3, kMark) == 0 && c.status == 0) << run.console().out();
    EXPECT_EQ(run.console().err().find("byte order mark"), std::string::npos);
  }
}

TEST(Driver, BytesAbove127PassThroughUnchanged) {
  std::string high;
  for (int b = 128; b <= 255; ++b) high += static_cast<char>(b);
  Lines source = {
      "PRINT \"" + high + "\"",
      "' " + high,
      "x" + high.substr(0, 60) + " = 1 ' " + high.substr(60),
      "DATA " + high.substr(0, 64) + ",\"" + high.substr(64) + "\"",
      "\t" + high.substr(100) + ": Y = 2",
  };
  ScratchDir dir;
  dir.Write("HIGH.BAS", CrLf(source));
  ProgramRun run = RunVerto(dir, {"HIGH.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(AfterHeader(CrLfLines(dir.Read("HIGH.VRT"))), source);
}

TEST(Driver, AContinuedLineIsOneSourceLineWithTheFirstLinesIndentation) {
  TestRun run;
  ASSERT_EQ(run.Run({"P.BAS"}, "P.BAS", "  PRINT A; _\r\n\t    B; _\r\n        C\r\nD = 1\r\n"), 0)
      << run.console().err();
  EXPECT_EQ(AfterHeader(run.FileLines("P.VRT")), (Lines{"  PRINT A; \t    B; C", "D = 1"}));
  EXPECT_NE(run.console().out().find("Converting Line 2 \n"), std::string::npos)
      << "continuation lines are not counted: " << run.console().out();
}

}  // namespace
}  // namespace verto::testing
