// The review tools: --notes lines an editor can jump to, and --diff, whose
// diff turns a copy of the source into the output when patch applies it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace verto::testing {
namespace {

using Lines = std::vector<std::string>;

Lines TextLines(const std::string& text) {
  Lines lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The lines of a file, whatever its line ends.
Lines AnyLines(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c != '\r') text += c;
  }
  return TextLines(text);
}

bool Have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Notes, EachLineNamesAnOutputLineThatSaysItAndTheSourceLine) {
  ScratchDir dir;
  // 15 notes, more than the summary shows, in a source and its include.
  std::string source = "'$INCLUDE: 'inc.bi'\r\nDEFINT A-Z\r\n";
  for (int i = 0; i < 12; ++i) source += "CONST C" + std::to_string(i) + " = 1.5\r\n";
  source += "CLEAR , , 100\r\nx = VARPTR(a$)\r\n";
  dir.Write("src/P.BAS", source);
  dir.Write("src/INC.BI", "COMMON n AS INTEGER\r\n");
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"--notes", "--includes", "-y", "src/P.BAS", "TO", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::regex form(R"((\S+):(\d+): note: (.*) \[(\S+):(\d+)\])");
  int notes = 0;
  for (const std::string& line : TextLines(run.out)) {
    std::smatch m;
    if (!std::regex_match(line, m, form)) continue;
    SCOPED_TRACE(line);
    ++notes;
    std::string output = m[1], words = m[3], from = m[4];
    ASSERT_EQ(output.rfind(dir.path() + "/out/", 0), 0u);
    Lines written = CrLfLines(dir.Read(output.substr(dir.path().size() + 1)));
    size_t at = std::stoul(m[2].str());
    ASSERT_GE(at, 1u);
    ASSERT_LE(at, written.size());
    EXPECT_NE(written[at - 1].find(words), std::string::npos) << written[at - 1];
    Lines source_lines = CrLfLines(dir.Read(from));
    size_t line_number = std::stoul(m[5].str());
    ASSERT_GE(line_number, 1u);
    ASSERT_LE(line_number, source_lines.size());
  }
  EXPECT_EQ(notes, 15) << run.out;  // 12 CONST, CLEAR, VARPTR and the include's COMMON
  EXPECT_NE(run.out.find("INC.BI:1: note: COMMON statement changed [" ), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("note: Added $STACK to set stack size.  You may want to DELETE CLEAR. "
                         "[src/P.BAS:15]"),
            std::string::npos)
      << run.out;
}

// Converts `source` with --diff and checks: nothing is written, and the
// diff applied by patch to a copy of the source (line ends made LF) gives
// the lines the conversion writes.
void ExpectDiffMakesTheOutput(const std::string& source, const Lines& switches) {
  ScratchDir dir;
  dir.Write("P.BAS", source);
  Lines args = switches;
  args.push_back("--diff");
  args.push_back("P.BAS");
  ProgramRun diff = RunVerto(dir, args);
  ASSERT_EQ(diff.status, 0) << diff.err;
  ASSERT_EQ(dir.Entries(), Lines{"P.BAS"}) << "nothing is written";
  ASSERT_EQ(diff.out.rfind("--- P.BAS\n+++ P.VRT\n@@ -", 0), 0u) << diff.out.substr(0, 200);

  Lines convertArgs = switches;
  convertArgs.push_back("P.BAS");
  ProgramRun convert = RunVerto(dir, convertArgs);
  ASSERT_EQ(convert.status, 0) << convert.err;
  Lines expected = CrLfLines(dir.Read("P.VRT"));
  std::string copy;
  for (const std::string& line : AnyLines(source)) copy += line + "\n";
  dir.Write("copy.bas", copy);
  dir.Write("p.diff", diff.out);
  std::string command = "cd '" + dir.path() + "' && patch -s copy.bas p.diff";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Lines patched = AnyLines(dir.Read("copy.bas"));
  // The date line of the two runs may differ by a minute.
  ASSERT_GT(patched.size(), 1u);
  patched[1] = expected[1];
  EXPECT_EQ(patched, expected);
}

TEST(Diff, PatchTurnsTheSourceIntoTheOutput) {
  if (!Have("patch")) GTEST_SKIP() << "no patch program";
  for (const char* fixture : {"plain_program.BAS", "statements_program.BAS"}) {
    SCOPED_TRACE(fixture);
    ExpectDiffMakesTheOutput(Fixture(fixture), {});
  }
  SCOPED_TRACE("graphics_demo.BAS");
  ExpectDiffMakesTheOutput(Fixture("graphics_demo.BAS"), {"/SCREEN13"});
}

TEST(Diff, PatchTurnsAGeneratedProgramIntoTheOutput) {
  if (!Have("patch") || !Have("python3")) GTEST_SKIP() << "no patch or python3";
  ScratchDir dir;
  std::string command = "python3 '" + TestHome() +
                        "/../../bench/generate_program.py' --size-mb 0.3 --seed 5 --out '" +
                        dir.path() + "/G.BAS'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string program = dir.Read("G.BAS");
  ASSERT_GT(program.size(), 200000u);
  ExpectDiffMakesTheOutput(program, {});
  ExpectDiffMakesTheOutput(program, {"/SCREEN13"});
}

}  // namespace
}  // namespace verto::testing
