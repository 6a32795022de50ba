// The copy of untouched lines: which lines it takes, and that it writes
// exactly what the whole conversion writes, for single lines and for whole
// programs (the fixtures, the fuzz inputs and the conformance sample).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/name_table.h"
#include "core/run_error.h"
#include "core/text.h"
#include "run/run.h"
#include "support/e2e.h"
#include "support/memory_console.h"
#include "support/memory_file_system.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

namespace fs = std::filesystem;

// What a line writes after `setup`, converted in a fresh run with the copy
// on or off, and whether the copy took it.
struct LineResult {
  Lines written;
  bool copied = false;
};

LineResult ConvertAfter(const Lines& setup, const std::string& line, bool copy,
                        int screen13Option) {
  TestRun run;
  Context& ctx = run.ctx();
  ctx.run.screen13Option = screen13Option;
  ctx.run.copyUntouchedLines = copy;
  for (const std::string& before : setup) ConvertLine(ctx, before);
  LineResult result;
  try {
    result.written = ConvertLine(ctx, line);
  } catch (const RunError& error) {
    result.written = {std::string("error: ") + error.what()};
  }
  // A copied line leaves no token behind; a converted one does.
  result.copied = copy && ctx.text.tokens.empty() && !TrimBlanksAndTabs(line).empty();
  return result;
}

// A line of 233 characters with eight NOTs, which ISFALSE takes past 240.
std::string LongLineOfNots() {
  std::string line(40, ' ');
  line += "x = NOT a + NOT b + NOT c + NOT d + NOT e + NOT f + NOT g + NOT h";
  for (int i = 1; i <= 16; ++i) line += " + tot" + std::to_string(10 + i);
  return line;
}

TEST(UntouchedLine, CopiesOnlyLinesThatNoRewriteTouchesAndWritesWhatTheConversionWrites) {
  const Lines kRegisters = {"DIM regs AS RegType"};
  const Lines kScreen13 = {"SCREEN 13"};
  struct Case {
    Lines setup;
    std::string line;
    bool copied;
    int screen13Option = 0;
  } cases[] = {
      // Copied: nothing in them is rewritten.
      {{}, "PRINT \"Total: \"; total", true},
      {{}, "    x = x + 1: y = y - 1", true},
      {{}, "\tPRINT x", true},
      {{}, ": PRINT x", true},     // the leading ":" goes, as the writer drops it
      {{}, "  :: x = 1", true},
      {{}, ":", true},
      {{}, "IF a > b THEN c = 1 ELSE c = 2", true},
      {{}, "IF a THEN", true},
      {{}, "ELSE", true},
      {{}, "END IF", true},
      {{}, "CASE 1, 2 TO 5", true},
      {{}, "CASE ELSE", true},
      {{}, "CALL Draw(x, y)", true},
      {{}, "100 PRINT x", true},
      {{}, "x = 1 ' a note: NOT SADD", true},
      // REM becomes an apostrophe and two blanks.
      {{}, "REM a remark: NOT SADD", true},
      {{}, "  rem", true},
      {{}, "x = 1: REM a remark", true},
      {{}, ":REM; a remark", true},
      {{}, "x = 1\tREM-----", true},
      {{}, "DECLARE SUB Draw (x AS INTEGER, y)", true},
      {{}, "DECLARE FUNCTION Total% (a())", true},
      {{}, "EXIT SUB", true},
      {{}, "' a comment", true},
      {{}, "PRINT \"NOT ' REM _ DATA\"", true},
      {{}, "PRINT \"a\"tally; \"b\"NOT", true},  // words joined to a string are no names
      {{}, "x = a.b + dat + 1.5E+3", true},
      {{}, "PRINT x", true, 1},  // /SCREEN13 before a SCREEN 13 statement
      {kRegisters, "PRINT x + y", true},
      // Copied with the renames the expression pass alone makes: functions
      // PowerBASIC spells differently, and the "249" suffix.
      {{}, "x = SADD(a$)", true},
      {{}, "ok = NOT ok", true},
      {{}, "NOT x", true},
      {{}, "x! = CVSMBF(a$) + CVDMBF(b$)", true},
      {{}, "count = 1", true},
      {{}, "  x = max + incr - (decr) + max$(1) + tally: y = min ' note", true},
      {{}, "x = max : y = max: z = max\t' note", true},
      {{}, "IF NOT done THEN count = count + 1", true},
      {kRegisters, "x = NOT y + regsx", true},
      {kScreen13, "x = LINE13", true, 1},
      // Words that a note is about, where none is.
      {{}, "x = local + 1", true},
      {{}, "Insert = 5: update(1) = 2", true},
      {{}, "PRINT \"cost@\"; x ' CCUR", true},
      {{}, "IF a THEN x = 1: ELSE y = 2", true},
      // Converted: a rewrite or the writer may change them, or the state.
      {{}, "p = VARPTR(a$)", false},
      {{}, "p = VARSEG(a$)", false},
      {{}, "IF NOT done THEN 100", false},
      {{}, "IF a THEN 100", false},
      {{}, "IF a THEN PRINT 1 ELSE 200", false},
      {{}, "IF a THEN\t.5", false},
      {{}, "ELSE 100", false},
      {{}, "IF a THEN CLS 1", false},
      {{}, "CASE IS > 5", false},
      {{}, "CALL INTERRUPT(&H21, r, r)", false},
      {{}, "DIM a(10)", false},
      {{}, "SUB Draw", false},
      {{}, "END SUB", false},
      {{}, "DEFINT A-Z", false},
      {{}, "TYPE Rec", false},
      {{}, "REM $DYNAMIC", false},  // a metacommand
      {{}, "x = 1+REM", false},     // REM after no blank is a word
      {{}, "DECLARE SUB INTERRUPT (n AS INTEGER, r AS RegType, o AS RegType)", false},
      {{}, "10 SUB Draw", false},
      {{}, "CALL SUB", false},
      {{}, "DATA 1, 2, 3", false},
      {{}, "PRINT \"open string", false},
      {{}, "PRINT x .", false},  // the period is not written
      {{}, ".", false},          // nor is the line
      // A period at the end of a comment is the comment's.
      {{}, "' The end.", true},
      {{}, "  x = 1  ' one.", true},
      {{}, "50 ' a line number, then a remark.", true},
      {{}, "PRINT \"a.\" ' b..", true},
      {{}, "PRINT \"a ' b.\"", true},
      {{}, "PRINT x. ' y", true},
      {{}, "REM The end.", false},  // REM's comment: left to the tokenizer
      {{}, "x = \"open ' .", false},
      {{}, "x = 1 + _", false},
      {{}, "'$INCLUDE: 'qb.bi'", false},
      {{}, "' $DYNAMIC", false},
      {{}, "x = REMOVE$(a$, b$)", false},
      {{}, "PRINT " + std::string(200, 'x'), false},
      {{}, std::string(239, ' ') + "PRINT x", false},
      // A comment that does not fit after its indentation: the indentation
      // alone is written, without the apostrophe of the empty comment.
      {{}, std::string(240, ' ') + "'", false},
      {{}, std::string(241, ' ') + "'", false},
      {{}, std::string(241, ' ') + "'", false, 1},
      {kScreen13, std::string(241, ' ') + "' a note", false, 1},
      {kRegisters, "regs.ax = 1", false},
      {{}, "x = . NOT y", false},      // the period takes NOT into its token
      {{}, "CASE 1 .: x = 2", false},  // the period takes the ":" into its token
      {{}, "x = incr .' note", false},  // a renamed token before periods
      // Renames that would take the line past the limit are the writer's.
      {{}, LongLineOfNots(), false},
      {{}, "x = NOT y REM z", false},
      {{"DIM isfalse AS RegType"}, "x = NOT y", false},  // the renamed token names a record
      {{}, "p = VARPTR(a$) + max", false},
      {kRegisters, "x = regs", false},
      {kScreen13, "PRINT x", false, 1},
      {kScreen13, "y = POINT(1, 2)", false, 1},
      // Words that a note may be about, and the ELSE that a ":" parts from
      // its IF.
      {{}, "ON LOCAL ERROR GOTO 0", false},
      {{}, "DECLARE SUB Init ALIAS \"INIT\" ()", false},
      {{}, "PRINT cost@", false},
      {{}, "DIM c AS Currency", false},
      {{}, "y = CCUR(x) + CVC(a$)", false},
      {{}, "INSERT #1, rec", false},
      {{}, "x = 1: SEEKEQ #1, k$", false},
      {{}, "STACK 2048", false},
      {{}, "CALL StringAssign(a, b, c, d)", false},
      {{}, "LET Dir$ = a$", false},
      {{}, "PRINT CURDIR$", false},
      {{}, "y = 2 ELSE 100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.line + "]");
    LineResult copy = ConvertAfter(c.setup, c.line, true, c.screen13Option);
    LineResult whole = ConvertAfter(c.setup, c.line, false, c.screen13Option);
    EXPECT_EQ(copy.copied, c.copied);
    EXPECT_EQ(copy.written, whole.written);
  }
}

TEST(UntouchedLine, RenamesTheFirstTokenAsTheTokenizerCutsIt) {
  // The "249" suffix goes after a name's last character that is no type
  // suffix, counted in the token with the blank the tokenizer puts before
  // the line: names with suffix characters inside tell it.
  const char* names[] = {"A%B", "X$Y$", "AB!", "Q&", "R#S#"};
  const char* lines[] = {"A%B = 1", "x = A%B + 1", "X$Y$ = 1", "AB! = AB!", "Q& + R#S#",
                         "  R#S#(1) = Q&: A%B = 1 ' note"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Lines written[2];
    for (bool copy : {true, false}) {
      TestRun run;
      for (const char* name : names) AddName(name, run.ctx().run.pbOnlyNames, run.ctx().run.random);
      run.ctx().run.copyUntouchedLines = copy;
      written[copy ? 1 : 0] = ConvertLine(run.ctx(), line);
      if (copy) {
        EXPECT_TRUE(run.ctx().text.tokens.empty()) << "the copy takes the line";
      }
    }
    EXPECT_EQ(written[1], written[0]);
  }
}

// The lines as converted with the copy ([1]) and without it ([0]), in
// screen-13 runs; ZORRO joins the PowerBASIC-only names right after the
// line `addAfter` (none when it is empty).
std::array<Lines, 2> ConvertBothWays(const Lines& lines, const std::string& addAfter) {
  std::array<Lines, 2> written;
  for (bool copy : {true, false}) {
    TestRun run;
    Context& ctx = run.ctx();
    ctx.run.screen13Option = true;
    ctx.run.copyUntouchedLines = copy;
    for (const std::string& line : lines) {
      Lines out = ConvertLine(ctx, line);
      written[copy].insert(written[copy].end(), out.begin(), out.end());
      if (!addAfter.empty() && line == addAfter) AddName("ZORRO", ctx.run.pbOnlyNames, ctx.run.random);
    }
  }
  return written;
}

TEST(UntouchedLine, AsksTheTablesAndTheScreenModeAsTheyStandAtEachLine) {
  // The copy keeps the filters of its word test from line to line: a name
  // added to a table, a change of screen mode or of run, must reach them.
  const Lines lines = {"x = zorro + LINE13", "y = zorro", "SCREEN 13", "x = zorro + LINE13",
                       "SCREEN 12", "x = zorro + LINE13"};
  for (bool added : {false, true}) {
    SCOPED_TRACE(added ? "ZORRO added" : "as loaded");
    const std::array<Lines, 2> written = ConvertBothWays(lines, added ? lines[0] : "");
    EXPECT_EQ(written[1], written[0]);
    ASSERT_GE(written[1].size(), 2u);
    EXPECT_EQ(written[1][1].find("zorro249") != std::string::npos, added) << written[1][1];
    EXPECT_EQ(written[1].back().find("zorro249") != std::string::npos, added) << written[1].back();
  }
  // A name added while the screen mode is another than the one whose
  // filters were made before.
  const Lines modes = {"SCREEN 13", "x = 1 + zorro", "SCREEN 12", "x = 2 + zorro", "SCREEN 13",
                       "x = 3 + zorro"};
  const std::array<Lines, 2> written = ConvertBothWays(modes, modes[3]);
  EXPECT_EQ(written[1], written[0]);
  EXPECT_NE(written[1].back().find("zorro249"), std::string::npos) << written[1].back();
  // Two runs one after the other, with other tables.
  TestRun first;
  AddName("ZORRO", first.ctx().run.pbOnlyNames, first.ctx().run.random);
  const Lines renamed = ConvertLine(first.ctx(), "x = zorro");
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_NE(renamed[0].find("zorro249"), std::string::npos);
  TestRun second;
  EXPECT_EQ(ConvertLine(second.ctx(), "x = zorro"), (Lines{"x = zorro"}));
  EXPECT_TRUE(second.ctx().text.tokens.empty()) << "copied";
}

TEST(UntouchedLine, StringsWordsAndCommentsAtEveryPlaceOfALongLine) {
  // Strings, words next to them, comments and continuations at every place
  // from the 55th character of a line to the 141st (where a scan by blocks
  // of characters would meet the edges of its blocks).
  const std::vector<std::string> tails = {
      "\"ab\"tally + 1",  "\"ab\" tally + 1",   "tally\"ab\" + NOT x", "NOT tally + max",
      "\"ab ' NOT\" + 1", "\"open NOT tally",     "x ' NOT tally",      "x REM NOT tally",
      "x + _",            "\"a\"\"b\"NOT + tally", "a.b + tally.c",      "REM"};
  for (size_t width = 54; width <= 140; ++width) {
    for (const std::string& tail : tails) {
      // x = ... padded to `width` characters, then the tail.
      std::string line = "x = y";
      while (line.size() < width) line += line.size() % 7 == 0 ? "+" : " ";
      line += tail;
      if (line.size() > kLiteralLimit) continue;
      SCOPED_TRACE("[" + line + "]");
      LineResult copy = ConvertAfter({}, line, true, 0);
      LineResult whole = ConvertAfter({}, line, false, 0);
      EXPECT_EQ(copy.written, whole.written);
    }
  }
}

// A whole run in memory: the exit status, the console without the timing
// line, and every file left, with the output's date line blanked.
std::string RunInMemory(const std::map<std::string, std::string>& files,
                        const std::map<std::string, std::string>& home,
                        const std::vector<std::string>& directories,
                        const std::vector<std::string>& args, bool copy) {
  MemoryFileSystem memory;
  MemoryConsole console;
  RunContext run(memory, console);
  run.ctx.run.random.seed(7);
  run.ctx.run.copyUntouchedLines = copy;
  memory.files() = files;
  for (const auto& [name, bytes] : home) memory.files()["/home/" + name] = bytes;
  for (const std::string& directory : directories) memory.AddDirectory(directory);
  int status = RunVerto(run, args, "/home", "/home");
  std::string result = "status " + std::to_string(status) + "\n";
  std::istringstream out(console.out() + console.err());
  for (std::string line; std::getline(out, line);) {
    if (line.rfind("Timed used", 0) != 0) result += line + "\n";
  }
  for (const auto& [name, bytes] : memory.files()) {
    std::string text = bytes;
    size_t first = text.find('\n');
    size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second != std::string::npos && text[first + 1] == '\'') {
      text.erase(first + 1, second - first - 1);
    }
    result += "file " + name + "\n" + text + "\n";
  }
  return result;
}

// Runs a program both ways; on a difference, fails with the first line
// that differs.
void ExpectSameBothWays(const std::map<std::string, std::string>& files,
                        const std::map<std::string, std::string>& home,
                        const std::vector<std::string>& directories, const Lines& args) {
  const std::string copied = RunInMemory(files, home, directories, args, true);
  const std::string whole = RunInMemory(files, home, directories, args, false);
  if (copied == whole) return;
  std::istringstream a(copied), b(whole);
  std::string lineA, lineB;
  int number = 0;
  while (true) {
    bool moreA = static_cast<bool>(std::getline(a, lineA));
    bool moreB = static_cast<bool>(std::getline(b, lineB));
    ++number;
    if (!moreA && !moreB) break;
    if (!moreA || !moreB || lineA != lineB) {
      ADD_FAILURE() << "line " << number << " of the run's record differs:\n  copied: " << lineA
                    << "\n  whole:  " << lineB;
      return;
    }
  }
}

std::map<std::string, std::string> TablesIn(const fs::path& folder) {
  std::map<std::string, std::string> tables;
  for (const char* name : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
    tables[name] = ReadFileBytes(folder / name);
  }
  return tables;
}

Lines ArgumentsOf(const std::string& text) {
  Lines args;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return args;
}

// The LF lines of a case file with CR LF ends, as the conformance runner
// gives them.
std::string WithCrLf(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// Every case of a conformance folder, run both ways.
int ExpectCasesAgree(const fs::path& folder, const std::map<std::string, std::string>& home) {
  static const std::vector<std::string> kCaseFiles = {
      "about", "args", "exit", "console", "absent", "present", "stdin", "dirs", "raw"};
  int cases = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_directory()) continue;
    const fs::path dir = entry.path();
    SCOPED_TRACE(dir.filename().string());
    const bool raw = fs::exists(dir / "raw");
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
      std::string name = fs::relative(it->path(), dir).generic_string();
      if (name == "expected") {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file()) continue;
      if (std::find(kCaseFiles.begin(), kCaseFiles.end(), name) != kCaseFiles.end()) continue;
      std::string bytes = ReadFileBytes(it->path());
      files[name] = raw ? bytes : WithCrLf(bytes);
    }
    Lines directories = ArgumentsOf(fs::exists(dir / "dirs") ? ReadFileBytes(dir / "dirs") : "");
    Lines args = ArgumentsOf(ReadFileBytes(dir / "args"));
    ExpectSameBothWays(files, home, directories, args);
    ++cases;
  }
  return cases;
}

TEST(UntouchedLine, EveryFixtureAndFuzzInputConvertsTheSameWithAndWithoutTheCopy) {
  const fs::path tests = fs::path(TestHome()).parent_path();
  const auto home = TablesIn(fs::path(TestHome()).parent_path().parent_path() / "data");
  int programs = 0;
  for (const auto& entry : fs::directory_iterator(tests / "fixtures")) {
    if (entry.path().extension() != ".BAS") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::map<std::string, std::string> files = {{"F.BAS", ReadFileBytes(entry.path())}};
    for (const Lines& switches : {Lines{}, Lines{"/SCREEN13"}, Lines{"/QBGRAPHICS"}}) {
      Lines args = switches;
      args.push_back("F.BAS");
      ExpectSameBothWays(files, home, {}, args);
    }
    ++programs;
  }
  for (const auto& entry : fs::directory_iterator(tests / "fixtures/fuzz")) {
    std::string data = ReadFileBytes(entry.path());
    if (data.empty()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    // The first byte chooses the switches, as in the fuzz target.
    Lines args;
    if (data[0] & 1) args.push_back("/SCREEN13");
    if (data[0] & 2) args.push_back("/QBGRAPHICS");
    if (data[0] & 4) args.push_back("/NOREGTYPE");
    args.push_back("F.BAS");
    std::map<std::string, std::string> files = {{"F.BAS", data.substr(1)}};
    ExpectSameBothWays(files, home, {}, args);
    ++programs;
  }
  EXPECT_GT(programs, 3);
}

// Lines made at random of the pieces the copy's scan tells apart: words
// (keywords that rewrite or act through others, names the tables and the
// expression pass know, register records and fields, REM and DATA in and
// inside words), numbers, periods, strings and open strings, comments and
// metacommands, operators, colons, blanks and tabs, continuations.
std::string RandomLine(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {
      "x", "ab", "a.b", "max", "MAX$", "count", "incr%", "tally", "zip", "Left$", "ucase",
      "NOT", "not", "SADD", "CVSMBF", "VARPTR", "VARSEG", "POINT", "regs", "regs.ax", "regsx",
      "THEN", "ELSE", "IF", "END", "SUB", "FUNCTION", "DECLARE", "EXIT", "DIM", "CALL",
      "PRINT", "CLS", "CASE", "IS", "TO", "LINE13", "INTERRUPT", "REM", "rem", "REMx", "Rem.",
      "DATA", "data1", "dat", ".REM", "..", ".", "1", "10", "1.5E+3", ".5", "&H21", "$",
      "$DYNAMIC", "$INCLUDE", "\"abc\"", "\"NOT REM '\"", "\"", "'", "' note", "'$DYNAMIC",
      "_", "a_b", ":", "::", "(", ")", ",", ";", "+", "-", "*", "/", "=", "<>", "<", "^", "\\",
      " ", " ", " ", "  ", "\t", "#", "!", "%", "&", "?", "@", "~", "[", "\x1A", "\xC4",
      "TYPE", "AS", "RegType", "INTEGER", "SHARED", "STATIC", "COMMON", "CONST", "GOTO", "GOSUB",
      "ON", "ERROR", "RESUME", "SCREEN", "13", "12", "PSET", "GET", "PUT", "PALETTE", "INPUT",
      "LINE", "CIRCLE", "COLOR", "DRAW", "VIEW", "WINDOW", "DEFINT", "A-Z", "ABSOLUTE", "CALLQB",
      "INTERRUPTX", "SSEG", "SSEGADD", "MKSMBF$", "REG", "PCOPY", "CLEAR", "REDIM", "ELSEIF",
      "LOCAL", "ALIAS", "Currency", "cost@", "a@b", "CCUR", "MKC$", "OPEN", "FOR", "ISAM", "#1",
      "INSERT", "update", "SEEKEQ", "STACK", "StringAssign", "DIR$", "CurDir$", "LET", "DEF",
      "FN",
      // THEN and ELSE in other letter cases and words close to them; words
      // that begin with D or R but not DATA or REM, and DATA in mixed case.
      "then", "Else", "THEM", "ELS", "ELSE1", "RETURN", "Read", "Do", "R", "D", "dAtA", "REMOVE"};
  std::string line;
  // Some lines long, up to the copy's limit and past it.
  const int count = 1 + static_cast<int>(random() % (random() % 4 == 0 ? 48 : 12));
  for (int i = 0; i < count; ++i) {
    if (random() % 3 == 0) line += ' ';
    line += kPieces[random() % kPieces.size()];
  }
  return line;
}

TEST(UntouchedLine, RandomLinesConvertTheSameWithAndWithoutTheCopy) {
  const auto home = TablesIn(fs::path(TestHome()).parent_path().parent_path() / "data");
  std::mt19937 random(2024);
  for (int program = 0; program < 100; ++program) {
    std::string source;
    // Register records in some programs, and a screen mode in some.
    if (program % 3 == 1) source += "DIM regs AS RegType\r\n";
    if (program % 4 == 2) source += "SCREEN 13\r\n";
    for (int i = 0; i < 400; ++i) source += RandomLine(random) + "\r\n";
    source += "x = 1\r\n";  // a line for a continuation on the last one
    SCOPED_TRACE("program " + std::to_string(program));
    Lines args;
    if (program % 2 == 0) args.push_back("/SCREEN13");
    args.push_back("F.BAS");
    ExpectSameBothWays({{"F.BAS", source}}, home, {}, args);
  }
}

TEST(UntouchedLine, RandomLinesWithEveryLineEndConvertTheSameWithAndWithoutTheCopy) {
  // The copy takes runs of lines from the reader's buffer and finds their
  // ends itself: lines that end in CR LF, LF or CR, with blanks and tabs
  // before the end or none, blank lines, and a Ctrl-Z or NUL among them.
  const auto home = TablesIn(fs::path(TestHome()).parent_path().parent_path() / "data");
  static const std::vector<std::string> kEnds = {"\r\n", "\r\n", "\r\n", "\n",   "\n",
                                                 "\r",   " \r\n", "\t\n", "  \r"};
  static const std::vector<std::string> kOthers = {"", "  ", "\t", std::string(1, '\0'),
                                                   "\x1A", "' x\x1A", "x = 1 \x1A"};
  std::mt19937 random(2027);
  for (int program = 0; program < 40; ++program) {
    std::string source;
    if (program % 3 == 1) source += "DIM regs AS RegType\r\n";
    for (int i = 0; i < 300; ++i) {
      const std::string line =
          random() % 6 == 0 ? kOthers[random() % kOthers.size()] : RandomLine(random);
      // A lone CR before an LF would make one line end of the two.
      std::string end = kEnds[random() % kEnds.size()];
      if (!source.empty() && source.back() == '\r' && line.empty() && end[0] == '\n') end = "\r\n";
      source += line + end;
    }
    source += "x = 1\r\n";
    SCOPED_TRACE("program " + std::to_string(program));
    Lines args;
    if (program % 2 == 0) args.push_back("/SCREEN13");
    args.push_back("F.BAS");
    ExpectSameBothWays({{"F.BAS", source}}, home, {}, args);
  }
}

TEST(UntouchedLine, EveryConformanceCaseConvertsTheSameWithAndWithoutTheCopy) {
  const fs::path sample = fs::path(VERTO_SOURCE_DIR) / "tests/conformance/sample";
  const auto home = TablesIn(sample / "home");
  EXPECT_GT(ExpectCasesAgree(sample / "cases", home), 0);
  EXPECT_GT(ExpectCasesAgree(sample / "generated", home), 0);
}

}  // namespace
}  // namespace verto::testing
