// The built verto program run end to end in a temporary directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/e2e.h"

namespace verto::testing {
namespace {

// Runs the built program in scratch directories and judges it from outside, by its exit status,
// its two output streams and the files it leaves. Status 0 is success, 1 an error met during the
// run, and 2 a refusal or a call without arguments. Expected output files are put together from
// the five header lines and the converted lines, with the date masked on both sides. Many tests
// also compare the directory listing, because support files must not stay behind and a refused run
// must not add anything.
std::vector<std::string> Header(const std::string& name) {
  return {"'Converted by VERTO Version 2 from " + name, "'<date>", "", "$OPTION SIGNED ON",
          "OPTION BINARY BASE 1"};
}

// The output file's lines with the date line masked.
std::vector<std::string> OutputLines(const ScratchDir& dir, const std::string& name) {
  std::vector<std::string> lines = CrLfLines(dir.Read(name));
  // The date is on the second line and differs from run to run. The size check keeps a shorter
  // output from being indexed past its end, so that the caller's comparison reports the difference
  // instead.
  if (lines.size() > 1) lines[1] = "'<date>";
  return lines;
}

bool OnlyFiles(const ScratchDir& dir, const std::vector<std::string>& names) {
  // This compares vectors, so the names have to be listed in the order in which Entries returns
  // them, and one extra file is enough to fail.
  return dir.Entries() == names;
}

TEST(EndToEnd, ProgramWithNothingToConvertComesBackAsItself) {
  ScratchDir dir;
  std::string source = Fixture("plain_program.BAS");
  dir.Write("INVOICE.BAS", source);
  ProgramRun run = RunVerto(dir, {"INVOICE.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected = Header("INVOICE.BAS");
  for (const std::string& line : CrLfLines(source)) {
    // Even an unconverted program is not copied byte for byte: spaces and tabs at a line's end are
    // dropped, and a line of nothing else becomes one space. For "A = 1 " the last other character
    // is at index 4, so five characters are kept.
    size_t end = line.find_last_not_of(" \t");
    expected.push_back(end == std::string::npos ? " " : line.substr(0, end + 1));
  }
  EXPECT_EQ(OutputLines(dir, "INVOICE.VRT"), expected);
  EXPECT_TRUE(OnlyFiles(dir, {"INVOICE.BAS", "INVOICE.VRT"}));
}

TEST(EndToEnd, ConsoleShowsBannerProgressAndTime) {
  ScratchDir dir;
  dir.Write("P.BAS", "CLS 1\r\n\r\nPRINT 2\r\n");
  ProgramRun run = RunVerto(dir, {"P.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Searching backwards from position 0 can match only at the very start, so the banner has to be
  // the first output.
  EXPECT_EQ(run.out.rfind("VERTO Version 2\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("Converting P.BAS to P.VRT\n"), std::string::npos);
  EXPECT_NE(run.out.find("Converting Line 2 \n"), std::string::npos) << "blank lines are not counted";
  EXPECT_NE(run.out.find("Timed used = "), std::string::npos);
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no escape sequence when not a terminal";
  EXPECT_EQ(run.err, "");
}

TEST(EndToEnd, StaleSupportFileIsReplacedAndRemoved) {
  ScratchDir dir;
  // Stands for a support file left by an earlier run. Its text must not turn up in the output, and
  // the file itself must be gone at the end.
  dir.Write("InitZ973.Ini", "'stale\r\n");
  dir.Write("P.BAS", "X = 1\r\n");
  ProgramRun run = RunVerto(dir, {"P.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected = Header("P.BAS");
  expected.push_back("X = 1");
  EXPECT_EQ(OutputLines(dir, "P.VRT"), expected);
  EXPECT_TRUE(OnlyFiles(dir, {"P.BAS", "P.VRT"}));
}

TEST(EndToEnd, BinarySaveFormatIsRefusedBeforeAnythingIsWritten) {
  ScratchDir dir;
  // The length is given because the second byte is zero, where a plain C string would end. Ten
  // bytes are the three leading ones and "PRINT 1".
  dir.Write("B.BAS", std::string("\xFC\x00\x01PRINT 1\r\n", 10));
  ProgramRun run = RunVerto(dir, {"B.BAS"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("B.BAS is not an ASCII file."), std::string::npos);
  EXPECT_TRUE(OnlyFiles(dir, {"B.BAS"}));
}

TEST(EndToEnd, EmptySourceEndsInTheErrorHandler) {
  ScratchDir dir;
  // An empty file gets past the argument checks and fails at reading, hence status 1 and not 2,
  // and no output file may be left.
  dir.Write("E.BAS", "");
  ProgramRun run = RunVerto(dir, {"E.BAS"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Error = 62 Address = "), std::string::npos) << run.err;
  EXPECT_TRUE(OnlyFiles(dir, {"E.BAS"}));
}

TEST(EndToEnd, OutputThatWouldBeTheSourceIsRefused) {
  ScratchDir dir;
  // The output name is the source name with the extension VRT, so this source would be overwritten
  // by its own conversion.
  dir.Write("X.VRT", "CLS 1\r\n");
  ProgramRun run = RunVerto(dir, {"X.VRT"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(dir.Read("X.VRT"), "CLS 1\r\n");
  EXPECT_TRUE(OnlyFiles(dir, {"X.VRT"}));

  dir.Write("src/P.BAS", "CLS 1\r\n");
  // With TO the file keeps its name, so the output path would be the source itself. The "y"
  // accepts the folder, so that a declined question is not what gives status 2.
  run = RunVerto(dir, {"src/P.BAS", "TO", "src"}, "y");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(dir.Read("src/P.BAS"), "CLS 1\r\n");
}

TEST(EndToEnd, ToDirectoryReceivesTheFileNamePart) {
  ScratchDir dir;
  dir.Write("src/PROG.BAS", "CLS 2\r\n");
  // Writing a file into it makes the folder exist before the run, which is what brings up the
  // question.
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"src/PROG.BAS", "TO", "out"}, "y");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(" already exists.  Use it? \xC2\xABYes\xC2\xBB\n"), std::string::npos);
  // The header names the source with its folder and in upper case, while the written file takes
  // just the name part.
  std::vector<std::string> expected = Header("SRC/PROG.BAS");
  expected.push_back("CLS TEXT");
  EXPECT_EQ(OutputLines(dir, "out/PROG.BAS"), expected);

  // Kept to show that neither of the two refused runs below touches the earlier result.
  const std::string before = dir.Read("out/PROG.BAS");
  run = RunVerto(dir, {"src/PROG.BAS", "TO", "out"}, "n");
  EXPECT_EQ(run.status, 2) << "a refused directory ends the run";
  EXPECT_EQ(run.err, "Nothing was converted.\n");
  // Standard input here is a file: at its end there is no answer to wait for.
  run = RunVerto(dir, {"src/PROG.BAS", "TO", "out"}, "");
  EXPECT_EQ(run.status, 2) << "end of input refuses";
  EXPECT_EQ(run.err, "verto: cannot ask whether to use " + dir.path() +
                         "/out: standard input is not a terminal; give --yes to use it\n");
  EXPECT_EQ(dir.Read("out/PROG.BAS"), before);
}

// Arguments that cannot be converted are refused before anything is read
// or written, each with its name and why.
TEST(EndToEnd, RefusalsComeBeforeAnythingIsConverted) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"TO a missing folder", {"P.BAS", "-y", "TO", "gone"}, "verto: TO gone: no such directory\n"},
      {"TO a file", {"P.BAS", "Q.BAS", "TO", "Q.BAS"}, "verto: TO Q.BAS: not a directory\n"},
      {"a folder as source", {"P.BAS", "src"},
       "verto: src: is a directory; give -r to convert the .BAS files under it\n"},
      {"a device as source", {"/dev/null"}, "verto: /dev/null: is a device, not a regular file\n"},
      {"options alone", {"-y", "--notes"},
       "verto: no SOURCE given\nUsage: verto [switches] [options] SOURCE... [TO DIRECTORY]\n"
       "Try 'verto --help' for more information.\n"},
      {"-r, a folder without .BAS", {"-r", "empty"}, "verto: empty: holds no .BAS file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("P.BAS", "CLS 1\r\n");
    dir.Write("Q.BAS", "CLS 2\r\n");
    dir.Write("src/R.BAS", "CLS 1\r\n");
    // Created directly, since it must exist without holding a file.
    std::filesystem::create_directory(dir.path() + "/empty");
    std::vector<std::string> before = dir.Entries();
    // Several rows name a convertible P.BAS first. It must stay unconverted too, because one bad
    // argument stops the whole run.
    ProgramRun run = RunVerto(dir, c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    // Not even the banner is printed.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.Entries(), before);
  }
}

TEST(EndToEnd, ANamedPipeAsSourceIsRefusedWithoutWaitingForIt) {
  ScratchDir dir;
  const std::string fifo = dir.path() + "/PIPE.BAS";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Should verto open the pipe, a writer comes after a while, so that the
  // test fails instead of hanging.
  std::atomic<bool> done{false};
  // Opening a pipe to read blocks until a writer opens it. After five seconds this thread begins
  // to act as that writer; closing at once gives the reader an end of file, so a stuck run can
  // finish and fail its checks.
  std::thread rescue([&] {
    auto start = std::chrono::steady_clock::now();
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) continue;
      // Without O_NONBLOCK this open would itself wait for a reader. With it, the call fails while
      // nobody is reading, and the loop tries again.
      int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
  });
  ProgramRun run = RunVerto(dir, {"PIPE.BAS"});
  // Must come before the join, since the thread loops until it sees this flag.
  done = true;
  rescue.join();
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "verto: PIPE.BAS: is a pipe, not a regular file\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"PIPE.BAS"});
}

TEST(EndToEnd, UsageAndVersion) {
  ScratchDir dir;
  ProgramRun run = RunVerto(dir, {});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("USEAGE:   VERTO [switches] (INPUT file) [TO (Directory)] [switches]"),
            std::string::npos);
  const std::string pointer = "Try 'verto --help' for the options.\n";
  // The sizes are unsigned, so the subtraction below would wrap around if the text were shorter
  // than the pointer.
  ASSERT_GE(run.err.size(), pointer.size());
  EXPECT_EQ(run.err.substr(run.err.size() - pointer.size()), pointer) << run.err;
  run = RunVerto(dir, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Switches:"), std::string::npos);
  const std::string help = run.out;
  for (const char* alias : {"/?", "-?", "-h"}) {
    run = RunVerto(dir, {alias});
    EXPECT_EQ(run.status, 0) << alias;
    EXPECT_EQ(run.out, help) << alias;
    EXPECT_EQ(run.err, "") << alias;
  }
  run = RunVerto(dir, {"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "VERTO Version 2\n");
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(EndToEnd, HomeDefaultsToTheTablesBesideTheProgram) {
  ScratchDir dir;
  dir.Write("P.BAS", "x = 1\r\n");
  // The harness gives no home here, so the program has to find its tables by itself. Status 0
  // shows that it did, since a missing table ends a run with status 1.
  ProgramRun run = RunVerto(dir, {"P.BAS"}, "", /*setHome=*/false);
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
}  // namespace verto::testing

namespace verto::testing {
namespace {

TEST(EndToEnd, TheLastLineNamesTheOutputLinesThatNeedAttention) {
  ScratchDir dir;
  // Line 6 of the output is the first after the five header lines; the
  // COMMON note and the CLEAR note need attention, the quoted line not.
  dir.Write("P.BAS", "COMMON SHARED a$\r\nX = 1\r\nCLEAR , , 2000\r\n");
  ProgramRun run = RunVerto(dir, {"P.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("3 source lines converted; 2 output lines need your attention, at lines 6, 10\n"),
            std::string::npos)
      << run.out;
  std::vector<std::string> lines = CrLfLines(dir.Read("P.VRT"));
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[5], "' VERTO Ver 2 Comment: COMMON statement changed");
  EXPECT_EQ(lines[9], "'QB: Added $STACK to set stack size.  You may want to DELETE CLEAR.");

  // At most 20 numbers, then "...".
  std::string many;
  // Each CLEAR gives a note and a statement, so the notes are on every second line from 6 on. The
  // twentieth is on 6 + 19 * 2 = 44, where the list is cut, although the count still says 25.
  for (int i = 0; i < 25; ++i) many += "CLEAR , , 100\r\n";
  dir.Write("M.BAS", many);
  run = RunVerto(dir, {"M.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("25 source lines converted; 25 output lines need your attention, at lines 6, 8, 10,"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(", 44 ...\n"), std::string::npos) << run.out;

  // Nothing when no line needs attention.
  dir.Write("Q.BAS", "X = 1\r\n");
  run = RunVerto(dir, {"Q.BAS"});
  EXPECT_EQ(run.out.find("attention"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace verto::testing

namespace verto::testing {
namespace {

TEST(EndToEnd, AMissingKeywordTableNamesTheFolderAndTheFix) {
  ScratchDir dir;
  dir.Write("P.BAS", "x = 1\r\n");
  // This folder is never created, so the first table cannot be opened.
  const std::string home = dir.path() + "/nowhere";
  ProgramRun run = RunVertoIn(dir.path(), {"P.BAS"}, "", home);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Error = 53 Address = 110\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("verto: the keyword tables are looked for in " + home +
                         ", the folder VERTO names.\nverto: set VERTO to the folder that holds"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"P.BAS"});
}

TEST(EndToEnd, AGraphicsRunNamesLibraryWhenTheHomeIsNoDosPath) {
  ScratchDir dir;
  dir.Write("G.BAS", "SCREEN 13\r\nPSET (1, 1)\r\n");
  ProgramRun run = RunVerto(dir, {"/SCREEN13", "G.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The hint is advice only: the run still succeeds, and the $LINK line is written with the home
  // as it stands.
  EXPECT_NE(run.out.find("verto: the $LINK and $INCLUDE lines name the SCREEN13 library in " +
                         TestHome() + ", which is no DOS path; give --library DIR"),
            std::string::npos)
      << run.out;
  EXPECT_NE(dir.Read("G.VRT").find("$LINK \"" + TestHome() + "\\SCREEN13\\SCREEN13.PBL\""),
            std::string::npos)
      << "the lines stay as they are";
  // The same source with a DOS path given. Both streams are joined, so the hint fails the test on
  // whichever it appears.
  run = RunVerto(dir, {"/SCREEN13", "--library", "C:\\PB", "G.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ((run.out + run.err).find("--library DIR"), std::string::npos) << run.out;
}

TEST(EndToEnd, CompanionProgramRunsWhenItsMarkerIsInTheHome) {
  ScratchDir home;
  // A separate home with copies of the tables lets the test add the companion and its marker
  // without changing the home that other tests use.
  for (const char* table : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
    std::filesystem::copy_file(TestHome() + "/" + table, home.path() + "/" + table);
  }
  // The companion runs in the directory of the conversion, after it.
  home.Write("VERTOC.EXE", "#!/bin/sh\ntest -f P.VRT && pwd > companion.txt\n");
  // A newly written file is not executable, and the script has to be before it can be started.
  std::filesystem::permissions(home.path() + "/VERTOC.EXE", std::filesystem::perms::owner_all);
  ScratchDir dir;
  dir.Write("P.BAS", "CLS 1\r\n");
  ProgramRun run = RunVertoIn(dir.path(), {"P.BAS"}, "", home.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(dir.Exists("companion.txt")) << "no marker, no companion";

  // The marker is empty: its presence alone makes the difference between the two runs.
  home.Write("VERTOC.PBC", "");
  run = RunVertoIn(dir.path(), {"P.BAS"}, "", home.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("companion.txt"), dir.path() + "\n");
}

}  // namespace
}  // namespace verto::testing
