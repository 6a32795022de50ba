// The review tools: --notes lines an editor can jump to, and --diff, whose
// diff turns a copy of the source into the output when patch applies it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace verto::testing {
namespace {

// One line of --notes: OUTPUT:LINE: note: WORDS [SOURCE:LINE].
struct NoteLine {
  std::string output, words, source;
  // Both count from 1, as editors do.
  size_t outputLine = 0, sourceLine = 0;
};

// Splits "NAME:DIGITS" at its last colon; false when it is not of that form.
bool SplitPlace(const std::string& place, std::string& name, size_t& number) {
  // The last colon is used so that a name may itself contain colons: "out/P.BAS:15" gives
  // "out/P.BAS" and 15.
  size_t colon = place.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == place.size()) return false;
  for (size_t i = colon + 1; i < place.size(); ++i) {
    if (place[i] < '0' || place[i] > '9') return false;
  }
  name = place.substr(0, colon);
  // The loop above has let just digits through, so stoul cannot fail for want of a number.
  number = std::stoul(place.substr(colon + 1));
  // A blank in the name means ordinary text that happens to end in a number. The outputs are
  // already set by then, so a caller must not use them after false.
  return name.find(' ') == std::string::npos;
}

// Takes a line apart from both ends, so the words in the middle may contain brackets or colons. On
// false the note may be partly filled.
bool ParseNoteLine(const std::string& line, NoteLine& note) {
  const std::string marker = ": note: ";
  size_t at = line.find(marker);
  size_t open = line.rfind(" [");
  // The bracket has to start after the marker; otherwise the unsigned length computed for the
  // words would wrap around. An empty line stops at the first test, before back() is called.
  if (at == std::string::npos || open == std::string::npos || open < at + marker.size() ||
      line.back() != ']') {
    return false;
  }
  note.words = line.substr(at + marker.size(), open - at - marker.size());
  // The length leaves out " [" in front and "]" behind: " [src/P.BAS:1]" has 14 characters and
  // yields the 11 of "src/P.BAS:1".
  return SplitPlace(line.substr(0, at), note.output, note.outputLine) &&
         SplitPlace(line.substr(open + 2, line.size() - open - 3), note.source, note.sourceLine);
}

using Lines = std::vector<std::string>;

// Splits at LF. A final line end adds no empty line, and a last line without one still counts.
Lines TextLines(const std::string& text) {
  Lines lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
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
  // Makes the out directory exist before the run names it after TO.
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"--notes", "--includes", "-y", "src/P.BAS", "TO", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  int notes = 0;
  for (const std::string& line : TextLines(run.out)) {
    NoteLine m;
    // Other output, such as the summary, is passed over here. The count after the loop catches the
    // case where notes stop parsing and would be skipped as well.
    if (!ParseNoteLine(line, m)) continue;
    SCOPED_TRACE(line);
    ++notes;
    std::string output = m.output, words = m.words, from = m.source;
    ASSERT_EQ(output.rfind("out/", 0), 0u) << "the TO directory as given";
    Lines written = CrLfLines(dir.Read(output));
    size_t at = m.outputLine;
    ASSERT_GE(at, 1u);
    ASSERT_LE(at, written.size());
    // The output line that the note points to must contain the note's own words, so a line number
    // that is off by one fails.
    EXPECT_NE(written[at - 1].find(words), std::string::npos) << written[at - 1];
    Lines source_lines = CrLfLines(dir.Read(from));
    size_t line_number = m.sourceLine;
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

TEST(Notes, NameTheOutputThroughTheToDirectoryAsGiven) {
  ScratchDir dir;
  dir.Write("src/P.BAS", "CLEAR , , 100\r\n");
  dir.Write("out/.keep", "");
  const std::string note = ":6: note: Added $STACK to set stack size.  You may want to DELETE "
                           "CLEAR. [src/P.BAS:1]\n";
  // The directory given after TO must come back as typed, with "./" and ".." kept; only the
  // doubled slash at its end becomes one. Without TO the output is named P.VRT, without the
  // source's directory.
  const struct {
    Lines to;
    std::string output;
  } cases[] = {
      {{}, "P.VRT"},
      {{"TO", "out"}, "out/P.BAS"},
      {{"TO", "./out//"}, "./out/P.BAS"},
      {{"TO", "src/../out"}, "src/../out/P.BAS"},
      {{"TO", dir.path() + "/out"}, dir.path() + "/out/P.BAS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    Lines args = {"--notes", "-q", "-y", "src/P.BAS"};
    args.insert(args.end(), c.to.begin(), c.to.end());
    ProgramRun run = RunVerto(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    // With -q the note is all that is printed, so the whole output can be compared.
    EXPECT_EQ(run.out, c.output + note);
  }
}

// The bytes of an output with its date line (the second) left out: two
// runs may be a minute apart.
std::string WithoutDate(const std::string& bytes) {
  // Keeps the first line with its CR LF and continues from the CR LF that ends the second, so an
  // empty line remains where the date was. Text with fewer than two CR LF is returned whole.
  const size_t first = bytes.find("\r\n");
  const size_t second = first == std::string::npos ? first : bytes.find("\r\n", first + 2);
  if (second == std::string::npos) return bytes;
  return bytes.substr(0, first + 2) + bytes.substr(second);
}

// Applies the diff as the README says: patch --binary writes `result`
// from `original`, which stays as it was.
void ApplyDiff(const ScratchDir& dir, const std::string& diff, const std::string& original,
               const std::string& result) {
  const std::string before = dir.Read(original);
  dir.Write("p.diff", diff);
  // --binary keeps patch from altering CR LF, and -o sends the result to another file. The quotes
  // keep a directory with blanks in one piece.
  std::string command = "cd '" + dir.path() + "' && patch --binary -s -o '" + result + "' '" +
                        original + "' < p.diff";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << diff.substr(0, 2000);
  EXPECT_EQ(dir.Read(original), before);
}

// Converts `source` with --diff and checks: nothing is written, and the
// diff applied by patch to the source gives the output's bytes.
void ExpectDiffMakesTheOutput(const std::string& source, const Lines& switches) {
  ScratchDir dir;
  dir.Write("P.BAS", source);
  Lines args = switches;
  args.push_back("--diff");
  args.push_back("P.BAS");
  ProgramRun diff = RunVerto(dir, args);
  ASSERT_EQ(diff.status, 0) << diff.err;
  // Checked before the second run below, which does write P.VRT.
  ASSERT_EQ(dir.Entries(), Lines{"P.BAS"}) << "nothing is written";
  ASSERT_EQ(diff.out.rfind("--- P.BAS\n+++ P.VRT\n@@ -", 0), 0u) << diff.out.substr(0, 200);

  // The same switches without --diff give the output that the patched source is compared with.
  Lines convertArgs = switches;
  convertArgs.push_back("P.BAS");
  ProgramRun convert = RunVerto(dir, convertArgs);
  ASSERT_EQ(convert.status, 0) << convert.err;
  ApplyDiff(dir, diff.out, "P.BAS", "P.NEW");
  EXPECT_EQ(WithoutDate(dir.Read("P.NEW")), WithoutDate(dir.Read("P.VRT")));
}

// `text` with every CR LF made `end`, or only every second one.
std::string WithLineEnds(const std::string& text, const std::string& end, bool everySecond = false) {
  std::string out;
  // Flips at each CR LF, so with everySecond the first, third and fifth are replaced:
  // "a\r\nb\r\nc\r\n" with "\n" becomes "a\nb\r\nc\n".
  bool odd = false;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "\r\n") == 0) {
      odd = !odd;
      out += everySecond && !odd ? std::string("\r\n") : end;
      at += 2;
    } else {
      out += text[at++];
    }
  }
  return out;
}

TEST(Diff, PatchTurnsTheSourceIntoTheOutputWhateverItsLineEnds) {
  if (!Have("patch")) GTEST_SKIP() << "no patch program";
  const std::string plain = Fixture("plain_program.BAS");
  // The next line cuts off two bytes, which is right only if the fixture ends in CR LF.
  ASSERT_EQ(plain.substr(plain.size() - 2), "\r\n");
  const std::string unended = plain.substr(0, plain.size() - 2);
  // Continuations, one of them in a line that changes, and one ended by a
  // lone CR.
  const std::string continued =
      "DEFINT A-Z\r\nPRINT \"a\"; _\r\n   \"b\"\r\nx = VARPTR(a$) + _\r\n  1\r\n"
      "COMMON SHARED n AS INTEGER, _\rm AS INTEGER\r\nPRINT x\r\n";
  const struct {
    const char* what;
    std::string source;
  } cases[] = {
      {"CR LF", plain},
      {"LF only", WithLineEnds(plain, "\n")},
      {"lone CRs", WithLineEnds(plain, "\r", true)},
      {"only lone CRs", WithLineEnds(plain, "\r")},
      {"LF CR", WithLineEnds(plain, "\n\r")},
      {"no last line end", unended},
      {"a trailing Ctrl-Z", plain + "\x1A"},
      {"Ctrl-Z, line ends and Ctrl-Z", plain + "\x1A\r\n\x1A\x1A"},
      {"a Ctrl-Z after a last line without its end", unended + "\x1A"},
      {"a lone CR and then a Ctrl-Z", unended + "\r\x1A"},
      {"mixed line ends", WithLineEnds(WithLineEnds(plain, "\n", true), "\r", true)},
      {"continuation lines", continued},
      {"continuation lines, LF only", WithLineEnds(continued, "\n")},
      {"statements", Fixture("statements_program.BAS")},
  };
  // For the mixed case the inner call changes every second CR LF to LF, and the outer one every
  // second of those left to CR, so the ends run LF, CR, LF, CR LF and repeat.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectDiffMakesTheOutput(c.source, {});
  }
  SCOPED_TRACE("graphics_demo.BAS");
  ExpectDiffMakesTheOutput(Fixture("graphics_demo.BAS"), {"/SCREEN13"});
}

TEST(Diff, PatchTurnsAGeneratedProgramIntoTheOutput) {
  if (!Have("patch") || !Have("python3")) GTEST_SKIP() << "no patch or python3";
  ScratchDir dir;
  // The fixed seed asks the generator for the same program each time, so a failure can be
  // repeated.
  std::string command = "python3 '" + TestHome() +
                        "/../../bench/generate_program.py' --size-mb 0.3 --seed 5 --out '" +
                        dir.path() + "/G.BAS'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string program = dir.Read("G.BAS");
  // Guards against a generator that succeeds but writes little, which would make the checks below
  // pass on almost nothing.
  ASSERT_GT(program.size(), 200000u);
  ExpectDiffMakesTheOutput(program, {});
  ExpectDiffMakesTheOutput(program, {"/SCREEN13"});
  ExpectDiffMakesTheOutput(WithLineEnds(program, "\n", true) + "\x1A", {});
}

TEST(Diff, EachIncludeHasADiffThatMakesItsOutput) {
  if (!Have("patch")) GTEST_SKIP() << "no patch program";
  ScratchDir dir;
  dir.Write("src/P.BAS", "'$INCLUDE: 'inc.bi'\r\nDEFINT A-Z\r\nx = VARPTR(a$)\r\n");
  // The file is INC.BI while the source asks for inc.bi, so the include has to be found in spite
  // of the case, and the diff must name it as it is on disk.
  dir.Write("src/INC.BI", "COMMON n AS INTEGER\nCONST R = 1.5");  // LF, no last line end
  dir.Write("out/.keep", "");
  ProgramRun diff = RunVerto(dir, {"--diff", "--includes", "src/P.BAS", "TO", "out"});
  ASSERT_EQ(diff.status, 0) << diff.err;
  // The --diff run supplies the patches, and this run writes the files they are compared with.
  ProgramRun convert = RunVerto(dir, {"--includes", "-y", "src/P.BAS", "TO", "out"});
  ASSERT_EQ(convert.status, 0) << convert.err;
  // The include's diff comes first: it is shown when its conversion ends.
  const size_t second = diff.out.find("\n--- src/P.BAS\n");
  ASSERT_EQ(diff.out.rfind("--- src/INC.BI\n", 0), 0u) << diff.out;
  ASSERT_NE(second, std::string::npos) << diff.out;
  // The newline found at second ends the include's diff, so it goes with the first part and the
  // next part starts at "---".
  ApplyDiff(dir, diff.out.substr(0, second + 1), "src/INC.BI", "INC.NEW");
  // The include's output is compared whole, while the main program's needs its date line left out.
  EXPECT_EQ(dir.Read("INC.NEW"), dir.Read("out/INC.BI"));
  ApplyDiff(dir, diff.out.substr(second + 1), "src/P.BAS", "P.NEW");
  EXPECT_EQ(WithoutDate(dir.Read("P.NEW")), WithoutDate(dir.Read("out/P.BAS")));
}

}  // namespace
}  // namespace verto::testing
