// Inputs meant to break the converter, each with the result it must give:
// a converted file, or a clear error with its exit status; in every case the
// source stays as it was and no temporary file is left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace verto::testing {
namespace {

// Builds the long inputs below. The final size is reserved first, so the string grows without
// reallocating; times must not be negative, because the cast to size_t would turn it into a huge
// length.
std::string Repeat(const std::string& text, int times) {
  std::string result;
  result.reserve(text.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// No work file (eight capital letters) and no support file remain.
bool NoTemporaryFiles(const ScratchDir& dir) {
  for (const std::string& name : dir.Entries()) {
    if (name == "InitZ973.Ini") return false;
    if (IsWorkFileName(name)) return false;
  }
  return true;
}

struct HostileSource {
  const char* name;
  // A std::string, so that a source can hold NUL bytes or be empty; P.BAS is compared with it
  // again after the run.
  std::string source;
  int status;                                  // expected exit status
  // nullptr leaves this empty, and then only the status, the unchanged source and the files
  // present are tested.
  std::function<void(const std::string&)> check;  // on the output file, when status is 0
};

std::vector<HostileSource> HostileSources() {
  std::vector<HostileSource> cases;
  // 25,000 times the four characters of "a + " gives the 100,000. The output must have a
  // continuation mark before a line end, which shows that the long line was split.
  cases.push_back({"line of 100,000 characters", "X = " + Repeat("a + ", 25000) + "1\r\n", 0,
                   [](const std::string& out) { EXPECT_NE(out.find(" _\r\n"), std::string::npos); }});
  cases.push_back({"10,000 continuation lines", "PRINT 1; _\r\n" + Repeat("2; _\r\n", 10000) + "3\r\n",
                   0, nullptr});
  // The mark promises a line that never comes, so this is an error and not a shorter statement.
  cases.push_back({"continuation mark on the last line", "PRINT 1; _\r\n", 1, nullptr});
  // The last statement must be converted although nothing ends its line, and the output line still
  // gets its CR LF.
  cases.push_back({"no final line end", "CLS 1\r\nCLS 2", 0, [](const std::string& out) {
                     EXPECT_NE(out.find("CLS GRAPHICS\r\nCLS TEXT\r\n"), std::string::npos);
                   }});
  cases.push_back({"CR-only line ends", "CLS 1\rCLS 2\r", 0, [](const std::string& out) {
                     EXPECT_NE(out.find("CLS GRAPHICS\r\nCLS TEXT\r\n"), std::string::npos);
                   }});
  cases.push_back({"LF-only line ends", "CLS 1\nCLS 2\n", 0, [](const std::string& out) {
                     EXPECT_NE(out.find("CLS GRAPHICS\r\nCLS TEXT\r\n"), std::string::npos);
                   }});
  // (A NUL byte among the first 4,096 would refuse the source.)
  cases.push_back({"NUL bytes and bytes 128-255",
                   Repeat("' padding\r\n", 410) +
                       std::string("PRINT \"a\0b\xE9\xFF\": X\xC4 = 1\r\n", 23),
                   0,
                   [](const std::string& out) {
                     // The length 23 is given because the literal would otherwise end at its NUL.
                     // The 410 padding lines of 11 bytes put 4,510 bytes before this line, beyond
                     // the first 4,096, and the line must then come through byte for byte.
                     EXPECT_NE(out.find(std::string("PRINT \"a\0b\xE9\xFF\": X\xC4 = 1\r\n", 23)),
                               std::string::npos);
                   }});
  cases.push_back({"unterminated string", "PRINT \"abc: CLS 1\r\nCLS 2\r\n", 0,
                   [](const std::string& out) {
                     // The open string runs to the end of its line, so its CLS 1 is text and
                     // stays, while the CLS 2 on the next line is converted.
                     EXPECT_NE(out.find("PRINT \"abc: CLS 1\r\nCLS TEXT\r\n"), std::string::npos);
                   }});
  cases.push_back({"500 nested parentheses",
                   "X = " + Repeat("(", 500) + "1" + Repeat(")", 500) + "\r\n", 0, nullptr});
  std::string items;
  for (int i = 0; i < 50000; ++i) items += (i ? "," : "") + std::to_string(i);
  cases.push_back({"DATA statement of 50,000 items", "DATA " + items + "\r\n", 0,
                   [](const std::string& out) {
                     // Every item is still there, in order.
                     std::string joined;
                     size_t at = 0;
                     // The statement may come out as several DATA lines. The items of each, from 5
                     // characters after its start to the line end, are joined with a comma: "DATA
                     // 0,1" and "DATA 2,3" give "0,1,2,3". Searching on from the line end keeps a
                     // line from being taken twice.
                     while ((at = out.find("DATA ", at)) != std::string::npos) {
                       size_t end = out.find("\r\n", at);
                       joined += (joined.empty() ? "" : ",") + out.substr(at + 5, end - at - 5);
                       at = end;
                     }
                     std::string expected;
                     for (int i = 0; i < 50000; ++i) expected += (i ? "," : "") + std::to_string(i);
                     EXPECT_EQ(joined, expected);
                   }});
  cases.push_back({"comment of 100,000 characters", "' " + Repeat("remark ", 14286) + "\r\n", 0,
                   [](const std::string& out) {
                     // 14,286 times 7 characters is 100,002, so more than 800 line ends means that
                     // the comment was broken into lines of roughly 125 characters or fewer on
                     // average.
                     EXPECT_GT(std::count(out.begin(), out.end(), '\n'), 800);
                   }});
  cases.push_back({"a line of 14,000 register fields",
                   "DIM r AS RegType\r\nX = " + Repeat("r.ax + ", 14000) + "1\r\n", 0,
                   [](const std::string& out) {
                     EXPECT_NE(out.find(" REG(%AX) + REG(%AX)"), std::string::npos);
                   }});
  cases.push_back({"a line of 12,000 reserved names", "X = " + Repeat("count + ", 12000) + "1\r\n", 0,
                   [](const std::string& out) {
                     EXPECT_NE(out.find(" count249 + count249"), std::string::npos);
                   }});
  // Ctrl-Z marks the end of a DOS text file, so this source has no content and fails like the
  // empty one below.
  cases.push_back({"source of only Ctrl-Z", "\x1a", 1, nullptr});
  cases.push_back({"empty source", "", 1, nullptr});
  return cases;
}

TEST(HostileInput, EachSourceConvertsOrFailsCleanly) {
  for (const HostileSource& test : HostileSources()) {
    SCOPED_TRACE(test.name);
    ScratchDir dir;
    dir.Write("P.BAS", test.source);
    ProgramRun run = RunVerto(dir, {"/SCREEN13", "P.BAS"});
    EXPECT_EQ(run.status, test.status) << run.err;
    EXPECT_EQ(dir.Read("P.BAS"), test.source);
    EXPECT_TRUE(NoTemporaryFiles(dir));
    if (test.status == 0) {
      // ASSERT, not EXPECT, because the check below reads this file; a failure here ends the whole
      // test, later cases included.
      ASSERT_TRUE(dir.Exists("P.VRT"));
      if (test.check) test.check(dir.Read("P.VRT"));
    } else {
      EXPECT_FALSE(dir.Exists("P.VRT"));
      EXPECT_NE(run.err.find("Error = "), std::string::npos);
      EXPECT_NE(run.err.find("VERTO stopped: "), std::string::npos);
    }
  }
}

TEST(HostileInput, BrokenKeywordTablesEndTheRunCleanly) {
  struct Case {
    const char* name;
    std::function<void(const ScratchDir&)> breakTables;
    // The space after a number keeps "Error = 53 " from matching a longer number; the directory
    // case leaves the number open.
    const char* error;
  };
  const std::string home = TestHome();
  // Starts each case from a complete set of tables, so that only the damage done next can cause
  // the error. The home directory must exist already.
  auto copyTables = [&](const ScratchDir& dir) {
    for (const char* table : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
      std::filesystem::copy_file(home + "/" + table, dir.path() + "/home/" + table);
    }
  };
  const Case cases[] = {
      {"missing table", [&](const ScratchDir& dir) {
         copyTables(dir);
         std::filesystem::remove(dir.path() + "/home/pbonlyfl.dat");
       }, "Error = 53 "},
      {"empty table", [&](const ScratchDir& dir) {
         copyTables(dir);
         // Only blanks, commas and line ends: the file is there but holds no field.
         dir.Write("home/Screen13.dat", "\r\n , ,\r\n");
       }, "Error = 62 "},
      {"unreadable table (a directory)", [&](const ScratchDir& dir) {
         copyTables(dir);
         // The file has to go first, since a directory cannot be made under a name in use.
         std::filesystem::remove(dir.path() + "/home/pbonly.dat");
         std::filesystem::create_directory(dir.path() + "/home/pbonly.dat");
       }, "Error = "},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ScratchDir dir;
    std::filesystem::create_directory(dir.path() + "/home");
    test.breakTables(dir);
    // The source sits apart from the tables, so the listing at the end can demand that P.BAS alone
    // is there.
    ScratchDir work;
    work.Write("P.BAS", "CLS 1\r\n");
    ProgramRun run = RunVertoIn(work.path(), {"P.BAS"}, "", dir.path() + "/home");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(test.error), std::string::npos) << run.err;
    EXPECT_EQ(work.Entries(), std::vector<std::string>{"P.BAS"});
  }
}

TEST(HostileInput, UnwritableCurrentDirectoryFailsWithoutLeftovers) {
  ScratchDir dir;
  dir.Write("P.BAS", "CLS 1\r\n");
  ScratchDir work;
  // Read and search stay allowed, so the directory can be entered but no file can be made in it.
  std::filesystem::permissions(work.path(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
  // Root may write anywhere; /proc takes no new files from anyone.
  std::string cwd = geteuid() == 0 ? "/proc" : work.path();
  ProgramRun run = RunVertoIn(cwd, {dir.path() + "/P.BAS"}, "", TestHome());
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("Error = "), std::string::npos);
  EXPECT_NE(run.err.find("cannot create the output file"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Read("P.BAS"), "CLS 1\r\n");
}

TEST(HostileInput, UnwritableCurrentDirectoryDoesNotStopAnOutputThatGoesElsewhere) {
  // The temporary files go beside the output, in the TO directory.
  ScratchDir dir;
  dir.Write("P.BAS", "CLS 1\r\n");
  std::filesystem::create_directory(dir.path() + "/out");
  ScratchDir work;
  std::filesystem::permissions(work.path(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
  std::string cwd = geteuid() == 0 ? "/proc" : work.path();
  ProgramRun run =
      RunVertoIn(cwd, {"-y", dir.path() + "/P.BAS", "TO", dir.path() + "/out"}, "", TestHome());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(dir.Read("out/P.BAS").find("CLS GRAPHICS\r\n"), std::string::npos);
  EXPECT_EQ(SortedEntries(dir.path() + "/out"), std::vector<std::string>{"P.BAS"}) << "no temporary file is left";
}

TEST(HostileInput, MissingToDirectoryIsRefusedBeforeConverting) {
  ScratchDir dir;
  dir.Write("P.BAS", "CLS 1\r\n");
  ProgramRun run = RunVerto(dir, {"P.BAS", "TO", "nowhere"});
  // Status 2 sets this refusal apart from the 1 expected where a run fails later; the exact
  // message and the empty run.out show that nothing else was reported.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "verto: TO nowhere: no such directory\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"P.BAS"});
}

}  // namespace
}  // namespace verto::testing
