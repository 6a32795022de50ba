// The support lines at the head of the output file: header, notes and the
// fragments that the rewrites asked for, in their order; and the output
// written whole or not at all.
// ("?\?)" is written for "??)", which would read as a trigraph.)
#include "run/support_file.h"
#include "support/memory_console.h"
#include "support/memory_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <set>
#include <string>
#include <vector>

#include "run/run.h"
#include "support/e2e.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

const Lines& kLibraryLines = GraphicsLibraryLines();

bool IsDateLine(const std::string& line) {
  if (line.size() != 18 || line[0] != '\'') return false;
  const std::string shape = "'99-99-9999  99:99";
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = line[i] >= '0' && line[i] <= '9';
    if (shape[i] == '9' ? !digit : line[i] != shape[i]) return false;
  }
  return true;
}

TEST(SupportFile, EveryFragmentInItsOrder) {
  Lines whole =
      ConvertProgramWhole({"DIM r AS RegType", "p = VARPTR(a$)", "s = VARSEG(b$)",
                           "CALLPDSFAR Bar(c$)", "CALLQB Foo(d$)", "r.ax = 1", "CALL ABSOLUTE(o%)"},
                          {"/SCREEN13"});
  ASSERT_GT(whole.size(), 2u);
  EXPECT_TRUE(IsDateLine(whole[1])) << whole[1];
  whole[1] = "'<date>";
  Lines expected = {
      "'Converted by VERTO Version 2 from PROG.BAS",
      "'<date>",
      "",
      "$OPTION SIGNED ON",
      "OPTION BINARY BASE 1",
      // Notes, at the moment of the first change.
      "' VARPTR was possibly used on a string",
      "'",
      "'",
      "' VARSEG was possibly used on a string",
  };
  expected.insert(expected.end(), kLibraryLines.begin(), kLibraryLines.end());
  const Lines fragments = {
      "",
      "TYPE QbString",
      "     StringLen AS WORD",
      "     Address AS WORD",
      "END TYPE",
      "",
      "",
      "TYPE PdsString",
      "     StringAddressPtr AS WORD",
      "     StringSegmentPtr AS WORD",
      "     StringAddress AS WORD",
      "     StringSegment AS WORD",
      "END TYPE",
      "",
      "%AX = 1 : %BX = 2 : %CX = 3 : %DX = 4",
      "%SI = 5 : %DI = 6 : %BP = 7 : %DS = 8",
      "%ES = 9 : %FLAGS = 0",
  };
  expected.insert(expected.end(), fragments.begin(), fragments.end());
  // The converted program follows, then the routine.
  ASSERT_GT(whole.size(), expected.size());
  EXPECT_EQ(Lines(whole.begin(), whole.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(whole[expected.size()], "'VERTO Ver 2 Comment: VARPTR changed TO STRPTR.");
  const Lines& routine = AbsoluteRoutineLines();
  ASSERT_GT(whole.size(), routine.size());
  EXPECT_EQ(Lines(whole.end() - static_cast<long>(routine.size()), whole.end()), routine);
  EXPECT_EQ(*(whole.end() - static_cast<long>(routine.size()) - 1),
            "CALL QBABSOLUTE(BYVAL o%, BYVAL 0)");
}

TEST(SupportFile, NothingAskedLeavesTheHeaderAlone) {
  Lines whole = ConvertProgramWhole({"x = 1", "CALL Foo(x)"});
  ASSERT_EQ(whole.size(), 7u);
  EXPECT_EQ(whole[0], "'Converted by VERTO Version 2 from PROG.BAS");
  EXPECT_EQ(Lines(whole.begin() + 2, whole.end()),
            Lines({"", "$OPTION SIGNED ON", "OPTION BINARY BASE 1", "x = 1", "CALL Foo(x)"}));
}

TEST(SupportFile, LibraryLinesOnceForAnyReason) {
  struct Case {
    const char* name;
    Lines switches;
    Lines program;
    Lines converted;
  };
  const Case cases[] = {
      {"/SCREEN13", {"/SCREEN13"}, {"x = 1"}, {"x = 1"}},
      {"/QBGRAPHICS", {"/QBGRAPHICS"}, {"x = 1"}, {"x = 1"}},
      {"PCOPY", {}, {"PCOPY 1, 0"}, {"PAGECOPY 1, 0"}},
      {"$SCREEN of another mode", {"/SCREEN13"}, {"$SCREEN 12", "x = 1"}, {"x = 1"}},
      {"all of them", {"/SCREEN13", "/QBGRAPHICS"}, {"$SCREEN 1", "PCOPY 1, 0"}, {"PAGECOPY 1, 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines expected = kLibraryLines;
    expected.insert(expected.end(), c.converted.begin(), c.converted.end());
    EXPECT_EQ(ConvertProgram(c.program, c.switches), expected);
  }
}

TEST(SupportFile, LibraryLinesNameTheLibraryFolderInPlaceOfTheHome) {
  // The keyword tables still come from the home directory: the run works.
  Lines lines = ConvertProgram({"x = 1"}, {"/SCREEN13", "--library", "C:\\PB\\"});
  Lines expected = kLibraryLines;
  expected[2] = "$LINK \"C:\\PB\\SCREEN13\\SCREEN13.PBL\"";
  expected[3] = "$INCLUDE \"C:\\PB\\SCREEN13\\SCREEN13.bi\"";
  expected.push_back("x = 1");
  EXPECT_EQ(lines, expected);
}

// A home named the POSIX way is no folder the PowerBASIC compiler reads:
// the run says so once, and how to name the library's folder.
TEST(SupportFile, LibraryLinesWithAHomeThatIsNoDosPathAreAdvisedOnceARun) {
  struct Case {
    const char* what;
    std::string home;
    std::vector<std::string> args;
    int advised;  // how often the advice appears
  } cases[] = {
      {"two graphics programs", kTestHome, {"-qy", "/SCREEN13", "G.BAS", "P.BAS", "TO", "OUT"}, 1},
      {"PCOPY asks for the lines too", kTestHome, {"-q", "P.BAS"}, 1},
      {"--library names the folder", kTestHome,
       {"-q", "--library", "C:\\PB", "/SCREEN13", "G.BAS"}, 0},
      {"no library lines", kTestHome, {"-q", "G.BAS"}, 0},
      {"a DOS home", "C:\\verto", {"-q", "/SCREEN13", "G.BAS"}, 0},
  };
  const std::string advice =
      "verto: the $LINK and $INCLUDE lines name the SCREEN13 library in /home, which is no DOS "
      "path; give --library DIR to name its folder as the PowerBASIC machine sees it (for "
      "example --library C:\\PB)\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    for (const char* table : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
      files.files()[c.home + "/" + table] = "INCR";
    }
    files.files()["G.BAS"] = "SCREEN 13\r\nPSET (1, 1)\r\n";
    files.files()["P.BAS"] = "PCOPY 1, 0\r\n";
    files.AddDirectory("/mem/OUT");
    MemoryConsole console;
    RunContext run(files, console);
    ASSERT_EQ(RunVerto(run, c.args, c.home, "/default-home"), 0) << console.err();
    size_t count = 0;
    for (size_t at = console.err().find(advice); at != std::string::npos;
         at = console.err().find(advice, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, static_cast<size_t>(c.advised)) << console.err();
  }
}

TEST(SupportFile, StringTypesOnlyForTheirCalls) {
  Lines near = ConvertProgram({"CALLPDSNEAR Foo(a$)"});
  EXPECT_EQ(std::count(near.begin(), near.end(), "TYPE QbString"), 1);
  EXPECT_EQ(std::count(near.begin(), near.end(), "TYPE PdsString"), 0);
  Lines far = ConvertProgram({"CALLPDSFAR Foo(a$)"});
  EXPECT_EQ(std::count(far.begin(), far.end(), "TYPE QbString"), 0);
  EXPECT_EQ(std::count(far.begin(), far.end(), "TYPE PdsString"), 1);
  Lines numbers = ConvertProgram({"CALLQB Foo(a%)", "CALLPDSFAR Foo(b%)"});
  EXPECT_EQ(numbers,
            Lines({"'  CALLQB Foo(a%):", "Z9W2U1% = a%", "Z9W2U1?? = VARPTR(Z9W2U1%)",
                   "CALL Foo(BYVAL Z9W2U1?\?)", "'  CALLPDSFAR Foo(b%):", "CALL Foo(b%)"}));
}

// Memory files on which temporary files meet a full disk: from the
// `fullFrom`-th one made (1 the first) to the `fullUntil`-th (0: to the
// last), their bytes go to /dev/full, whose writes fail with ENOSPC.
// Renames can be refused too.
class FaultyFiles : public MemoryFileSystem {
 public:
  size_t fullFrom = 0;
  size_t fullUntil = 0;
  bool refuseRename = false;
  std::vector<std::string> made;  // the temporary files made, in order

  std::unique_ptr<TextWriter> CreateTemporary(const std::string& path,
                                              const std::string& output) override {
    auto writer = MemoryFileSystem::CreateTemporary(path, output);
    if (!writer) return writer;
    made.push_back(path);
    if (fullFrom == 0 || made.size() < fullFrom) return writer;
    if (fullUntil != 0 && made.size() > fullUntil) return writer;
    int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    return fd < 0 ? nullptr : std::make_unique<TextWriter>(fd);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    if (!refuseRename) return MemoryFileSystem::Rename(from, to);
    last_error_ = EACCES;
    return false;
  }
};

class WholeOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    PutTables(files_);
  }
  // A whole run of the program, in a fresh run state.
  int Run(const std::vector<std::string>& args) {
    console_ = MemoryConsole();
    RunContext run(files_, console_);
    run.ctx.run.random.seed(1);
    run.heldOutputBudget = budget_;
    return RunVerto(run, args, kTestHome, "/default-home");
  }
  // The files other than the keyword tables.
  std::set<std::string> Files() {
    std::set<std::string> names;
    for (const auto& [name, bytes] : files_.files()) {
      if (name.rfind(kTestHome, 0) != 0) names.insert(name);
    }
    return names;
  }
  std::string& File(const std::string& name) { return files_.files()[name]; }
  bool Has(const std::string& text) { return console_.err().find(text) != std::string::npos; }

  FaultyFiles files_;
  MemoryConsole console_;
  // 0: every output line goes to the work file.
  size_t budget_ = kHeldOutputBudget;
};

const std::string kOld = "old\r\n";

std::string LongSource() {
  // More than the 256 KiB of lines that the driver keeps before handing them out.
  std::string text;
  for (int i = 0; i < 30000; ++i) text += "X = " + std::to_string(i) + "\r\n";
  return text;
}

TEST_F(WholeOutput, AFailedWriteOrRenameLeavesTheOldOutputAndNoTemporaryFile) {
  const struct {
    const char* what;
    std::string source;
    size_t budget;    // of output bytes held in memory
    size_t fullFrom;  // the output's temporary file is the first made, the work file the second
    bool refuseRename;
    std::string message;
  } cases[] = {
      {"full disk while converting", LongSource(), 0, 2, false,
       "Error = 61 Address = 230\nVERTO stopped: disk full: cannot write the work file for P.VRT: "
       "No space left on device (source line "},
      {"full disk at the last lines", "CLS 1\r\n", 0, 2, false,
       "VERTO stopped: disk full: cannot write the work file for P.VRT: No space left on device."},
      {"full disk writing the output", LongSource(), kHeldOutputBudget, 1, false,
       "Error = 61 Address = 620\nVERTO stopped: disk full: cannot write the output file P.VRT: "
       "No space left on device."},
      {"full disk copying the work file into the output", LongSource(), 100000, 1, false,
       "Error = 61 Address = 620\nVERTO stopped: disk full: cannot write the output file P.VRT: "
       "No space left on device."},
      {"rename refused", "CLS 1\r\n", kHeldOutputBudget, 0, true,
       "Error = 70 Address = 620\nVERTO stopped: permission denied: cannot replace the output "
       "file P.VRT: Permission denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files_.files().erase("P.VRT");
    File("P.BAS") = c.source;
    File("P.VRT") = kOld;
    budget_ = c.budget;
    files_.fullFrom = c.fullFrom;
    files_.fullUntil = c.fullFrom;
    files_.refuseRename = c.refuseRename;
    files_.made.clear();
    EXPECT_EQ(Run({"P.BAS"}), 1);
    EXPECT_TRUE(Has(c.message)) << console_.err();
    EXPECT_TRUE(Has(" No output file was written.\n")) << console_.err();
    EXPECT_EQ(Files(), (std::set<std::string>{"P.BAS", "P.VRT"}));
    EXPECT_EQ(File("P.VRT"), kOld);
    EXPECT_EQ(File("P.BAS"), c.source);
    EXPECT_TRUE(files_.temporaries().empty());
    EXPECT_FALSE(files_.made.empty());
  }
}

TEST_F(WholeOutput, OutputsDoneBeforeAFailureStayWhole) {
  File("A.BAS") = "CLS 1\r\n";
  File("B.BAS") = "CLS 2\r\n";
  File("A.VRT") = kOld;
  File("B.VRT") = kOld;
  files_.fullFrom = 2;  // B's output's temporary file
  EXPECT_EQ(Run({"A.BAS", "B.BAS"}), 1);
  EXPECT_TRUE(Has("No output file was written for B.BAS.\n")) << console_.err();
  EXPECT_EQ(Files(), (std::set<std::string>{"A.BAS", "A.VRT", "B.BAS", "B.VRT"}));
  Lines a = CrLfLines(File("A.VRT"));
  ASSERT_EQ(a.size(), 6u) << File("A.VRT");
  EXPECT_EQ(a[0], "'Converted by VERTO Version 2 from A.BAS");
  EXPECT_EQ(a[5], "CLS GRAPHICS");
  EXPECT_EQ(File("B.VRT"), kOld);
  EXPECT_TRUE(files_.temporaries().empty());
}

TEST_F(WholeOutput, AnIncludeDoneBeforeItsSourceFailsStaysWhole) {
  // The temporary files in turn: MAIN's output's, INC's output's (their
  // lines fit in memory: no work file); only the one is on a full disk.
  const struct {
    size_t fullFrom;
    size_t made;
    std::string include;
  } cases[] = {{2, 2, kOld}, {1, 2, "CLS GRAPHICS\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullFrom);
    File("MAIN.BAS") = "'$INCLUDE: 'INC.BI'\r\nPRINT 1\r\n";
    File("INC.BI") = "CLS 1\r\n";
    File("/mem/out/MAIN.BAS") = kOld;
    File("/mem/out/INC.BI") = kOld;
    files_.AddDirectory("/mem/out");
    files_.fullFrom = c.fullFrom;
    files_.fullUntil = c.fullFrom;
    files_.made.clear();
    EXPECT_EQ(Run({"--includes", "-y", "MAIN.BAS", "TO", "out"}), 1);
    EXPECT_EQ(files_.made.size(), c.made);
    EXPECT_EQ(File("/mem/out/MAIN.BAS"), kOld);
    EXPECT_EQ(File("/mem/out/INC.BI"), c.include);
    EXPECT_EQ(Files(), (std::set<std::string>{"INC.BI", "MAIN.BAS", "/mem/out/INC.BI",
                                              "/mem/out/MAIN.BAS"}));
    EXPECT_TRUE(files_.temporaries().empty());
  }
}

TEST_F(WholeOutput, TemporaryFilesAreMadeBesideTheirOutputs) {
  budget_ = 0;  // the work files too: each output's, then each work file
  File("MAIN.BAS") = "'$INCLUDE: 'INC.BI'\r\nPRINT 1\r\n";
  File("INC.BI") = "CLS 1\r\n";
  files_.AddDirectory("/mem/out");
  EXPECT_EQ(Run({"--includes", "-y", "MAIN.BAS", "TO", "out"}), 0) << console_.err();
  ASSERT_EQ(files_.made.size(), 4u);
  for (const std::string& path : files_.made) {
    EXPECT_EQ(path.rfind("/mem/out/", 0), 0u) << path;
    EXPECT_EQ(path.size(), std::string("/mem/out/").size() + 8) << path;
  }
  EXPECT_EQ(Files(), (std::set<std::string>{"INC.BI", "MAIN.BAS", "/mem/out/INC.BI",
                                            "/mem/out/MAIN.BAS"}));
  EXPECT_TRUE(files_.temporaries().empty());
  // Without TO, in the current directory with the output.
  files_.made.clear();
  EXPECT_EQ(Run({"INC.BI"}), 0) << console_.err();
  ASSERT_EQ(files_.made.size(), 2u);
  EXPECT_EQ(files_.made[0].size(), 8u) << files_.made[0];
  EXPECT_EQ(File("INC.VRT").substr(0, 41), "'Converted by VERTO Version 2 from INC.BI");
}

// The output without its date line (its second).
std::string Undated(const std::string& text) {
  const size_t first = text.find("\r\n");
  const size_t second = text.find("\r\n", first + 2);
  return text.substr(0, first) + text.substr(second);
}

TEST_F(WholeOutput, TheOutputIsTheSameWhereverItsLinesWaited) {
  // In memory, in the work file, or split between them within one hand-out
  // of lines; with an include, whose lines count against the same budget
  // as those its source holds.
  std::string main;
  for (int i = 0; i < 30000; ++i) main += "X = " + std::to_string(i) + "\r\n";
  main += "'$INCLUDE: 'INC.BI'\r\n" + main;
  File("INC.BI") = LongSource();
  File("MAIN.BAS") = main;
  files_.AddDirectory("/mem/out");
  std::string expectedMain;
  std::string expectedInclude;
  const struct {
    size_t budget;
    size_t made;  // temporary files: the two outputs' and the work files
  } cases[] = {{kHeldOutputBudget, 2}, {0, 4}, {1000, 4}, {400000, 4}, {600000, 3}, {700000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    budget_ = c.budget;
    files_.made.clear();
    ASSERT_EQ(Run({"--includes", "-y", "MAIN.BAS", "TO", "out"}), 0) << console_.err();
    EXPECT_EQ(files_.made.size(), c.made);
    EXPECT_EQ(Files(), (std::set<std::string>{"INC.BI", "MAIN.BAS", "/mem/out/INC.BI",
                                              "/mem/out/MAIN.BAS"}));
    if (expectedMain.empty()) {
      expectedMain = Undated(File("/mem/out/MAIN.BAS"));
      expectedInclude = File("/mem/out/INC.BI");
      EXPECT_EQ(CrLfLines(expectedMain).size(), 60005u);
      EXPECT_EQ(CrLfLines(expectedInclude).size(), 30000u);
    }
    EXPECT_TRUE(Undated(File("/mem/out/MAIN.BAS")) == expectedMain);
    EXPECT_TRUE(File("/mem/out/INC.BI") == expectedInclude);
  }
}

TEST(HeldOutput, KeepsEveryByteInOrderAcrossItsBlocks) {
  // Pieces that end exactly at a block's end, cross one, and span several.
  std::string expected;
  HeldOutput held;
  int next = 0;
  for (size_t size : {size_t{1}, (size_t{256} << 10) - 1, size_t{1}, size_t{5} << 20, size_t{0},
                      size_t{7}, (size_t{2} << 20) + 3}) {
    std::string piece(size, '\0');
    for (char& c : piece) c = static_cast<char>(next++ * 31 % 251);
    held.Add(piece);
    expected += piece;
  }
  EXPECT_EQ(held.bytes(), expected.size());
  std::string joined;
  for (std::string_view piece : held.Pieces()) joined += piece;
  EXPECT_TRUE(joined == expected);
  held.Clear();
  EXPECT_EQ(held.bytes(), 0u);
  EXPECT_TRUE(held.Pieces().empty());
}

TEST(HeldOutput, BytesWrittenInItsRoomAreCountedWhereTheyStand) {
  HeldOutput held;
  EXPECT_TRUE(held.NewRoom((size_t{256} << 10) + 1).empty());  // more than the first block
  std::span<char> room = held.NewRoom(100);
  ASSERT_GE(room.size(), 100u);
  EXPECT_EQ(room.data(), held.end());
  std::memcpy(room.data(), "PRINT 1\r\n", 9);
  held.Add(std::string_view(room.data(), 9));
  EXPECT_EQ(held.end(), room.data() + 9);
  EXPECT_EQ(held.room(), room.size() - 9);
  // Bytes from elsewhere are copied after them.
  held.Add("END\r\n");
  EXPECT_EQ(held.bytes(), 14u);
  EXPECT_EQ(held.footprint(), 14u);
  // A new block leaves the room of the last unused, and counted.
  std::span<char> next = held.NewRoom(size_t{2} << 20);
  ASSERT_EQ(next.size(), size_t{2} << 20);
  std::memcpy(next.data(), "STOP\r\n", 6);
  held.Add(std::string_view(next.data(), 6));
  EXPECT_EQ(held.bytes(), 20u);
  EXPECT_EQ(held.footprint(), room.size() + 6);
  std::string joined;
  for (std::string_view piece : held.Pieces()) joined += piece;
  EXPECT_EQ(joined, "PRINT 1\r\nEND\r\nSTOP\r\n");
  EXPECT_TRUE(held.NewRoom((size_t{2} << 20) + 1).empty());
  held.Clear();
  EXPECT_EQ(held.footprint(), 0u);
}

TEST(ByteSum, TheSameBytesHowEverSplitAndOtherBytesNot) {
  const std::string text = "PRINT 1\r\nX = 2\r\n\x1A\xFF";
  ByteSum whole;
  whole.Add(text);
  for (size_t a = 0; a <= text.size(); ++a) {
    for (size_t b = a; b <= text.size(); ++b) {
      ByteSum split;
      split.Add(text.substr(0, a));
      split.Add(text.substr(a, b - a));
      split.Add(text.substr(b));
      EXPECT_EQ(split.checksum(), whole.checksum()) << a << " " << b;
      EXPECT_EQ(split.bytes(), text.size());
    }
  }
  for (const std::string& other : {text.substr(1), text + std::string(1, '\0'),
                                   std::string(1, '\0') + text, std::string("Q") + text.substr(1),
                                   text.substr(0, 16) + "Q" + text.substr(17)}) {
    ByteSum sum;
    sum.Add(other);
    EXPECT_NE(sum.checksum(), whole.checksum()) << other;
  }
}

}  // namespace
}  // namespace verto::testing
