// The run's general error handler: its two
// lines, exit status 1, and the work files it removes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/run_error.h"
#include "run/run.h"
#include "support/memory_console.h"
#include "support/memory_file_system.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

// Splits at each line feed. A line feed at the very end adds no empty last entry, but a blank line
// in between does: "a\nb\n" gives 2 entries and "a\n\nb\n" gives 3. The tests rely on this when
// they compare the count with 2 or 4, so a stray blank line in the message fails them.
std::vector<std::string> ErrLines(const std::string& err) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    // Text after the last line feed still counts as a line. The next start is then size + 1, which
    // ends the loop.
    if (end == std::string::npos) end = err.size();
    lines.push_back(err.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// "Error = N Address = M" with M a number.
void ExpectErrorLine(const std::string& line, int number) {
  std::string head = "Error = " + std::to_string(number) + " Address = ";
  // rfind with position 0 can match at the start of the line and nowhere else, so this is a prefix
  // test. A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(line.rfind(head, 0), 0u) << line;
  std::string address = line.substr(head.size());
  // An empty address needs its own check, because find_first_not_of returns npos for an empty
  // string too and the digit test below would pass.
  ASSERT_FALSE(address.empty()) << line;
  EXPECT_EQ(address.find_first_not_of("0123456789"), std::string::npos) << line;
}

std::set<std::string> FileNames(MemoryFileSystem& files) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : files.files()) names.insert(name);
  return names;
}

std::string Home(const std::string& name) { return std::string(kTestHome) + "/" + name; }

// The tables a TestRun has in its home folder before the run. The tests compare the complete set
// of names, so these have to be counted among the files left behind.
const std::set<std::string> kTables = {Home("pbonly.dat"), Home("pbonlyfl.dat"),
                                       Home("Screen13.dat")};

// Works on a copy, so kTables stays the same for the next test. The result is the three tables and
// one more name, normally the source, and any further file left by the run makes the comparison
// fail.
std::set<std::string> TablesAnd(const std::string& name) {
  std::set<std::string> names = kTables;
  names.insert(name);
  return names;
}

TEST(RunError, MissingKeywordTableEndsWithExitOne) {
  for (const char* table : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
    SCOPED_TRACE(table);
    // A new run for each table, so that one name is missing at a time and nothing carries over
    // from the pass before.
    TestRun run;
    run.files().files().erase(Home(table));
    // This name is not in the set expected at the end, so a file of this name from before must be
    // gone even though the run stops at the tables.
    run.files().files()["InitZ973.Ini"] = "'stale\r\n";
    EXPECT_EQ(run.Run({"P.BAS"}, "P.BAS", "X = 1\r\n"), 1);
    std::vector<std::string> lines = ErrLines(run.console().err());
    // The handler's two lines, then where the tables were looked for and
    // how to make them found.
    ASSERT_EQ(lines.size(), 4u) << run.console().err();
    ExpectErrorLine(lines[0], 53);
    EXPECT_NE(lines[1].find(Home(table)), std::string::npos) << "the explanation names the file";
    const std::string where =
        "verto: the keyword tables are looked for in " + std::string(kTestHome);
    EXPECT_EQ(lines[2].rfind(where, 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("verto: set VERTO to the folder", 0), 0u) << lines[3];
    EXPECT_NE(lines[1].find("file not found"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("source line"), std::string::npos) << "no source line is read yet";
    EXPECT_EQ(run.console().out(), "") << "the tables load before the banner";
    // Two tables and the source remain: the erased table must not be made again, and the source
    // must survive the failure.
    std::set<std::string> left = kTables;
    left.erase(Home(table));
    left.insert("P.BAS");
    EXPECT_EQ(FileNames(run.files()), left) << "no output, no support file, no work file";
  }
}

TEST(RunError, KeywordTableWithoutNamesEndsWithError62) {
  TestRun run;
  // The table exists but holds separators and no name. That ends as error 62, and with two lines:
  // the advice on where tables are looked for, printed for a missing table, does not appear here.
  run.files().files()[Home("Screen13.dat")] = ",\r\n\r\n";
  EXPECT_EQ(run.Run({"P.BAS"}, "P.BAS", "X = 1\r\n"), 1);
  std::vector<std::string> lines = ErrLines(run.console().err());
  ASSERT_EQ(lines.size(), 2u) << run.console().err();
  ExpectErrorLine(lines[0], 62);
  EXPECT_EQ(FileNames(run.files()), TablesAnd("P.BAS"));
}

TEST(RunError, EmptySourceEndsWithError62AndNoFileLeft) {
  TestRun run;
  EXPECT_EQ(run.Run({"E.BAS"}, "E.BAS", ""), 1);
  std::vector<std::string> lines = ErrLines(run.console().err());
  ASSERT_EQ(lines.size(), 2u) << run.console().err();
  ExpectErrorLine(lines[0], 62);
  EXPECT_NE(lines[1].find("input past end of file"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("No output file was written."), std::string::npos) << lines[1];
  EXPECT_EQ(FileNames(run.files()), TablesAnd("E.BAS"));
  // Searches for the word instead of asking for empty output, since the tables have loaded by now
  // and other text may have been printed.
  EXPECT_EQ(run.console().out().find("Error"), std::string::npos)
      << "failures go to standard error";
}

TEST(RunError, ContinuationOnTheLastLineNamesTheSourceLine) {
  struct Case {
    std::string what, source;
    std::string where;
  } cases[] = {
      {"second line", "X = 1\r\nPRINT _\r\n", "source line 2"},
      {"no final line end", "X = 1\r\nPRINT X; _", "source line 2"},
      {"blank lines count", "X = 1\r\n\r\n\r\nY = 2 _\r\n", "source line 4"},
      // A line continued once and then again at the end of the file: the
      // line being converted began at line 1.
      {"continued line", "PRINT 1; _\r\n2; _\r\n", "source line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run;
    EXPECT_EQ(run.Run({"C.BAS"}, "C.BAS", c.source), 1);
    std::vector<std::string> lines = ErrLines(run.console().err());
    ASSERT_EQ(lines.size(), 2u) << run.console().err();
    ExpectErrorLine(lines[0], 62);
    EXPECT_NE(lines[1].find(c.where + ")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"_\""), std::string::npos) << "says what failed: " << lines[1];
    EXPECT_EQ(FileNames(run.files()), TablesAnd("C.BAS"));
  }
}

TEST(RunError, WorkFileAlreadyWrittenIsRemoved) {
  // More waiting lines than the driver keeps (256 KiB) go to the work file
  // before the failure.
  std::string source;
  // The numbers 0 to 29999 have 138,890 digits, and the other 6 characters of each line add
  // 180,000. That makes 318,890 bytes of source, above the 262,144 of 256 KiB. A much smaller
  // count would no longer reach the work file.
  for (int i = 0; i < 30000; ++i) source += "X = " + std::to_string(i) + "\r\n";
  source += "PRINT _\r\n";
  TestRun run;
  EXPECT_EQ(run.Run({"BIG.BAS"}, "BIG.BAS", source), 1);
  std::vector<std::string> lines = ErrLines(run.console().err());
  ASSERT_EQ(lines.size(), 2u) << run.console().err();
  ExpectErrorLine(lines[0], 62);
  EXPECT_NE(lines[1].find("source line 30001)"), std::string::npos) << lines[1];
  EXPECT_EQ(FileNames(run.files()), TablesAnd("BIG.BAS"))
      << "the work file is gone, no output file";
  // Without this check the test would also pass if no work file had ever been written, and would
  // prove nothing about its removal.
  EXPECT_GT(run.ctx().file.workLineCount, 0) << "the work file had been written";
}

TEST(RunError, SuccessfulRunLeavesOnlyTheOutput) {
  // The counterpart of the failures above, with the same long source.
  std::string source;
  // No dangling "_" at the end this time, so the run succeeds: the work file must be gone here
  // too, and BIG.VRT is the one new name.
  for (int i = 0; i < 30000; ++i) source += "X = " + std::to_string(i) + "\r\n";
  TestRun run;
  EXPECT_EQ(run.Run({"BIG.BAS"}, "BIG.BAS", source), 0) << run.console().err();
  std::set<std::string> expected = TablesAnd("BIG.BAS");
  expected.insert("BIG.VRT");
  EXPECT_EQ(FileNames(run.files()), expected);
  EXPECT_EQ(run.console().err(), "");
}

// A file being converted, as the driver opens it: its row, and its work
// file beside `output` unless `work` is false (--diff, or none made yet).
FileOutput& OpenForTest(RunContext& run, const std::string& output, bool work) {
  // The vector holds pointers, so the reference returned here stays valid when a later call makes
  // the vector grow. It ends when the entry is taken out of openFiles, as HandleRunError does.
  run.openFiles.push_back(std::make_unique<FileOutput>());
  FileOutput& out = *run.openFiles.back();
  out.source = output + ".BAS";
  out.output = output;
  // Taken before the row is added, so it is the index of the new row: 0 for the first file opened.
  out.row = run.results.size();
  run.results.emplace_back();
  if (work) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // a reference.
    EXPECT_TRUE(out.work.Create(run.files, run.console, run.ctx.run.random, output));
  }
  return out;
}

TEST(HandleRunError, PrintsTheTwoLinesAndRemovesTheWorkFilesOfTheOpenFiles) {
  MemoryFileSystem files;
  MemoryConsole console;
  RunContext run(files, console);
  Context& ctx = run.ctx;
  files.files()["KEEP.BAS"] = "x\r\n";
  OpenForTest(run, "MAIN.VRT", true);
  OpenForTest(run, "INC.VRT", false);
  // This writer still holds a line when the error comes, and its work file must be removed all the
  // same.
  OpenForTest(run, "sub/INNER.VRT", true).work.writer().WriteLine("a line not yet written out");
  // Two of the three open files have a work file. Checked first, so that the empty list after the
  // handler shows a removal.
  ASSERT_EQ(files.temporaries().size(), 2u);
  ctx.file.lineStartNumber = 12;
  HandleRunError(run,
                 RunError(kSubscriptOutOfRange, kSiteTokenScan, "a scan passed the last token"));
  EXPECT_EQ(console.err(),
            "Error = 9 Address = " + std::to_string(kSiteTokenScan) + "\n" +
                "VERTO stopped: subscript out of range: a scan passed the last token "
                "(source line 12). No output file was written.\n");
  EXPECT_EQ(console.out(), "");
  EXPECT_EQ(FileNames(files), (std::set<std::string>{"KEEP.BAS"}));
  EXPECT_TRUE(files.temporaries().empty());
  EXPECT_TRUE(run.openFiles.empty());
  EXPECT_EQ(run.current(), nullptr);
  // The row of INC.VRT, which never had a work file, must be marked as failed too.
  for (const FileResult& result : run.results) EXPECT_EQ(result.kind, FileResult::Kind::kFailed);
}

TEST(HandleRunError, WorkFileNeverCreatedIsNoTrouble) {
  MemoryFileSystem files;
  MemoryConsole console;
  RunContext run(files, console);
  OpenForTest(run, "P.VRT", false);
  HandleRunError(run, RunError(kOverflow, kSiteStatementTail, "no terminator"));
  std::vector<std::string> lines = ErrLines(console.err());
  // A third line would mean that the handler complained about the work file that was never made.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Error = 6 Address = " + std::to_string(kSiteStatementTail));
  EXPECT_EQ(lines[1].find("source line"), std::string::npos) << "no line is being converted";
  EXPECT_TRUE(files.files().empty());
}

TEST(Fail, ThrowsTheNumberSiteAndExplanation) {
  try {
    Fail(kIllegalFunctionCall, kSiteArgumentList, "why");
    // Reached if Fail comes back to its caller. An exception of another type is not caught below
    // and fails the test as well.
    FAIL() << "Fail returned";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 5);
    EXPECT_EQ(error.site(), kSiteArgumentList);
    EXPECT_STREQ(error.what(), "why");
  }
}

TEST(ErrorWords, NameTheNumbersTheHandlerReports) {
  std::set<std::string> words;
  for (int number : {5, 6, 9, 53, 61, 62, 70, 75, 76}) {
    std::string text = ErrorWords(number);
    EXPECT_NE(text, "") << number;
    EXPECT_NE(text, "error") << number << " has words of its own";
    // The set drops duplicates, so two numbers sharing the same words would leave fewer than the 9
    // entries expected below.
    words.insert(text);
  }
  EXPECT_EQ(words.size(), 9u) << "each number its own words";
  EXPECT_EQ(ErrorWords(5), "illegal function call");
  EXPECT_EQ(ErrorWords(6), "overflow");
  EXPECT_EQ(ErrorWords(62), "input past end of file");
  EXPECT_EQ(ErrorWords(53), "file not found");
}

// Both a zero and a nonzero status must come back unchanged.
TEST(RunEnd, CarriesTheExitStatus) {
  EXPECT_EQ(RunEnd(0).status(), 0);
  EXPECT_EQ(RunEnd(2).status(), 2);
}

}  // namespace
}  // namespace verto::testing
