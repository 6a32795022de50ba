// Whole projects in one run: several sources, the program's own include
// files, the refusals before anything is converted, a failing source among
// good ones, and the closing table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"

namespace verto::testing {
namespace {

using Lines = std::vector<std::string>;

// A file's CR LF lines, the date line of a converted source masked.
Lines Read(const ScratchDir& dir, const std::string& name) {
  Lines lines = CrLfLines(dir.Read(name));
  // The second line holds the date of the run and would differ from day to day. It is masked only
  // below the "Converted by" line; an include's output has no such head, and its second line is
  // kept.
  if (lines.size() > 1 && lines[0].rfind("'Converted by VERTO", 0) == 0) lines[1] = "'<date>";
  return lines;
}

// These five lines open a converted source's output, and Body counts on there being five. The name
// is expected in capitals, as in "SRC/MAIN.BAS" for src/MAIN.BAS.
Lines Header(const std::string& name) {
  return {"'Converted by VERTO Version 2 from " + name, "'<date>", "", "$OPTION SIGNED ON",
          "OPTION BINARY BASE 1"};
}

Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A program of two modules and its include files: MAIN includes RELLIB,
// which includes MORE, which includes RELLIB again (a cycle); MAIN also
// names a missing include; OTHER includes RELLIB under another default type.
void WriteProject(const ScratchDir& dir) {
  // The first $INCLUDE line differs in case from the name on disk: 'rellib.bi' stands for
  // RELLIB.BI, so finding it must not depend on letter case.
  dir.Write("src/MAIN.BAS",
            "DEFINT A-Z\r\n"
            "'$INCLUDE: 'rellib.bi'\r\n"
            "x = SADD(buf)\r\n"
            "'$INCLUDE: 'MISSING.BI'\r\n"
            "PRINT count\r\n");
  dir.Write("src/RELLIB.BI",
            "DIM SHARED buf AS STRING\r\n"
            "'$INCLUDE: 'More.Bi'\r\n"
            "CONST PI = 3.14\r\n");
  dir.Write("src/More.Bi",
            "DIM regs AS RegType\r\n"
            "regs.ax = 1\r\n"
            "REM $INCLUDE: 'RELLIB.BI'\r\n");
  dir.Write("src/OTHER.BAS",
            "'$INCLUDE: 'RELLIB.BI'\r\n"
            "CLS 1\r\n");
  // The file is there to make the folder `out` exist before the run.
  dir.Write("out/.keep", "");
}

// Wanted because of regs.ax in More.Bi: "REG %AX, 1" in its output uses %AX from these lines.
const Lines kEquates = {"%AX = 1 : %BX = 2 : %CX = 3 : %DX = 4",
                        "%SI = 5 : %DI = 6 : %BP = 7 : %DS = 8", "%ES = 9 : %FLAGS = 0"};

TEST(Project, IncludesAreConvertedWhereTheyStandIntoTheToDirectory) {
  ScratchDir dir;
  WriteProject(dir);
  // MAIN comes first, so its versions of the includes are the ones kept when OTHER reaches them
  // again.
  ProgramRun run = RunVerto(dir, {"--includes", "-y", "src/MAIN.BAS", "src/OTHER.BAS", "TO", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The include's fragments (the register equates asked for in More.Bi)
  // join the head of the file that includes it, once.
  EXPECT_EQ(Read(dir, "out/MAIN.BAS"),
            Join(Join(Header("SRC/MAIN.BAS"), kEquates),
                 {"DEFINT A-Z", "$INCLUDE \"RELLIB.BI\"", "x = STRPTR(buf)", "$INCLUDE \"MISSING.BI\"",
                  "PRINT count249 "}));
  // An include has no support lines of its own; it is converted with the
  // state of MAIN (DEFINT A-Z makes PI an INTEGER).
  EXPECT_EQ(Read(dir, "out/RELLIB.BI"),
            (Lines{"DIM buf AS STRING", "SHARED buf", "$INCLUDE \"MORE.BI\"", "SHARED  PI",
                   "'VERTO Ver 2 Comment: CONST PI is now a variable of type INTEGER; its value is "
                   "SINGLE.",
                   "PI = 3.14"}));
  // The file keeps its own name; the include back to RELLIB is not followed.
  EXPECT_EQ(Read(dir, "out/More.Bi"), (Lines{"REG %AX, 1", "$INCLUDE \"RELLIB.BI\""}));
  // More.Bi names RELLIB.BI while RELLIB.BI is still being converted; following it again would go
  // round in a circle.
  EXPECT_TRUE(Has(run.err, "src/More.Bi:3: warning: src/RELLIB.BI includes itself")) << run.err;
  EXPECT_TRUE(Has(run.err, "src/MAIN.BAS:4: warning: include file MISSING.BI not found")) << run.err;
  // Reached again from OTHER, RELLIB gives other lines (PI fits SINGLE
  // there): the first file is kept and the console says so.
  EXPECT_TRUE(Has(run.err, "src/RELLIB.BI included by src/OTHER.BAS gives other lines than "
                           "src/RELLIB.BI included by src/MAIN.BAS; the first is kept"))
      << run.err;
  EXPECT_EQ(Read(dir, "out/OTHER.BAS"),
            Join(Join(Header("SRC/OTHER.BAS"), kEquates), {"$INCLUDE \"RELLIB.BI\"", "CLS GRAPHICS"}));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"out", "src"})) << "no work file is left";
  // The table: one row per file and the totals.
  EXPECT_TRUE(Has(run.out, "Source         Output")) << run.out;
  EXPECT_TRUE(Has(run.out, "included by src/MAIN.BAS\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "included by src/OTHER.BAS (other lines than the one written, not kept)\n"))
      << run.out;
  // More.Bi reached through OTHER gives the lines it gave before, so its second row says that it
  // was written before, while the second row of RELLIB.BI says that its lines were not kept.
  EXPECT_TRUE(Has(run.out, "included by src/RELLIB.BI (written before)\n")) << run.out;
  // An include counts each time it is reached. RELLIB.BI and More.Bi come up under MAIN and again
  // under OTHER: 2 + 4 = 6 files, and 5 + 3 + 3 lines for MAIN with its includes plus 2 + 3 + 3
  // for OTHER make 19.
  EXPECT_TRUE(Has(run.out, "6 files: 2 converted, 4 included, 0 failed; 19 source lines, 1 note\n"))
      << run.out;
}

TEST(Project, AnIncludeTwiceInOneSourceIsWrittenOnceAndTheStateGoesOn) {
  ScratchDir dir;
  // `s` gets its type from nothing but the DEFSTR in T.BI. That is what turns VARPTR into STRPTR
  // in the last line.
  dir.Write("P.BAS", "'$INCLUDE: 'T.BI'\r\n'$INCLUDE: 'T.BI'\r\nx = VARPTR(s)\r\n");
  dir.Write("T.BI", "DEFSTR S\r\n");
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"P.BAS", "--includes", "TO", "out", "--yes"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read(dir, "out/T.BI"), Lines{"DEFSTR S"});
  EXPECT_FALSE(Has(run.err, "gives other lines")) << "both conversions agree";
  // The include's DEFSTR holds for the rest of P: s is a string.
  Lines out = Read(dir, "out/P.BAS");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "x = STRPTR(s)");
}

TEST(Project, FifteenFilesAreConvertedAtOnceAndADeeperIncludeIsNot) {
  // P includes I1, which includes I2, ... down to I15: P and I1 to I14 are
  // open at once when I14 names I15.
  ScratchDir dir;
  dir.Write("P.BAS", "'$INCLUDE: 'I1.BI'\r\nCLS 1\r\n");
  // Each file names the next one, so I15 names an I16 that does not exist. That does not matter,
  // as I15 itself is not converted.
  for (int i = 1; i <= 15; ++i) {
    dir.Write("I" + std::to_string(i) + ".BI",
              "'$INCLUDE: 'I" + std::to_string(i + 1) + ".BI'\r\nCLS " + std::to_string(i) + "\r\n");
  }
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"P.BAS", "--includes", "TO", "out", "--yes"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The limit gives a warning, not a failure: the status stays 0 and the files above it are still
  // converted.
  EXPECT_TRUE(Has(run.err, "I14.BI:1: warning: includes nested too deep; I15.BI is not converted"))
      << run.err;
  EXPECT_TRUE(dir.Exists("out/I14.BI"));
  EXPECT_FALSE(dir.Exists("out/I15.BI"));
  EXPECT_EQ(SortedEntries(dir.path() + "/out").size(), 16u)
      << "P, I1 to I14 and .keep: no work file is left";
}

TEST(Project, AnIncludeThatWouldOverwriteItselfIsLeftAlone) {
  ScratchDir dir;
  // From main, ..\lib\X.BI is lib/X.BI. Its path leads out of the source's folder, so the output
  // would go beside M's output, into lib, which is the include itself.
  dir.Write("main/M.BAS", "'$INCLUDE: '..\\lib\\X.BI'\r\n");
  dir.Write("lib/X.BI", "CLS 1\r\n");
  ProgramRun run = RunVerto(dir, {"--includes", "-y", "main/M.BAS", "TO", "lib"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "main/M.BAS:1: warning: main/../lib/X.BI is not converted: its output"))
      << run.err;
  EXPECT_EQ(dir.Read("lib/X.BI"), "CLS 1\r\n") << "the include is untouched";
  EXPECT_TRUE(dir.Exists("lib/M.BAS"));
}

TEST(Project, AnIncludeLeavesOutItsByteOrderMarkAndAnIncludeOfOnlyTheMarkIsEmpty) {
  ScratchDir dir;
  dir.Write("P.BAS", "'$INCLUDE: 'T.BI'\r\n'$INCLUDE: 'E.BI'\r\nX = 1\r\n");
  // The literal is split after the mark because a hex escape takes in all the hex digits that
  // follow: "\xBFC" would read the C of CLS as part of it.
  dir.Write("T.BI", "\xEF\xBB\xBF" "CLS 1\r\n");
  dir.Write("E.BI", "\xEF\xBB\xBF");
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"--includes", "-y", "P.BAS", "TO", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read(dir, "out/T.BI"), Lines{"CLS GRAPHICS"});
  EXPECT_EQ(dir.Read("out/E.BI"), "");
  EXPECT_TRUE(Has(run.out, "\nT.BI starts with a UTF-8 byte order mark; it is left out.\n"))
      << run.out;
  EXPECT_FALSE(Has(run.out, "E.BI starts with")) << run.out;
  EXPECT_FALSE(Has(run.out, "P.BAS starts with")) << run.out;
}

TEST(Project, WithoutIncludesTheIncludeFilesAreLeftAlone) {
  ScratchDir dir;
  WriteProject(dir);
  ProgramRun run = RunVerto(dir, {"src/MAIN.BAS", "-y", "TO", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("out/RELLIB.BI"), "");
  // Read gives "" for a missing file as well as for an empty one; this tells that there is none.
  EXPECT_FALSE(dir.Exists("out/RELLIB.BI"));
}

TEST(Project, ProblemsOfAnySourceRefuseTheWholeRunBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    // Parts that must occur in the error text. Both missing sources are listed, so the check goes
    // on past the first problem.
    std::vector<std::string> messages;
  } cases[] = {
      {"a missing source", {"A.BAS", "NOPE.BAS", "B.BAS", "GONE.BAS"},
       {"Cannot find NOPE.BAS\n", "Cannot find GONE.BAS\n"}},
      {"two outputs on one path", {"A.BAS", "A.BI"},
       {"verto: A.BAS and A.BI would both be written to A.VRT\n"}},
      {"binary save format", {"A.BAS", "BIN.BAS"}, {"BIN.BAS is not an ASCII file.\n"}},
      {"an output that is another source", {"A.BAS", "A.VRT"},
       {"verto: the output file A.VRT of A.BAS would be the source A.VRT\n"}},
      {"an argument after TO DIRECTORY", {"A.BAS", "B.BAS", "TO", "out", "C.BAS"},
       {"verto: unexpected argument after the TO directory: C.BAS\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("A.BAS", "CLS 1\r\n");
    dir.Write("A.BI", "CLS 2\r\n");
    dir.Write("B.BAS", "CLS 1\r\n");
    // Without TO an output takes the base name with .VRT: A.BAS and A.BI both give A.VRT, and
    // A.VRT named as a source meets the output of A.BAS.
    dir.Write("A.VRT", "CLS 1\r\n");
    dir.Write("BIN.BAS", "\xFC\x01\x02");
    std::vector<std::string> before = dir.Entries();
    ProgramRun run = RunVerto(dir, c.args);
    // Status 2 means refused before any conversion; 1 means that the run went on and some source
    // failed.
    EXPECT_EQ(run.status, 2);
    for (const std::string& message : c.messages) EXPECT_TRUE(Has(run.err, message)) << run.err;
    EXPECT_EQ(dir.Entries(), before) << "nothing is written";
    EXPECT_EQ(run.out, "") << "nothing is converted";
  }
}

TEST(Project, AFailingSourceIsReportedAndTheOthersAreConverted) {
  ScratchDir dir;
  dir.Write("A.BAS", "CLS 1\r\n");
  dir.Write("BAD.BAS", "X = 1\r\nPRINT A; _\r\n");
  dir.Write("C.BAS", "CLS 2\r\n");
  ProgramRun run = RunVerto(dir, {"A.BAS", "BAD.BAS", "C.BAS"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, "Error = 62 Address = ")) << run.err;
  EXPECT_TRUE(Has(run.err, "(BAD.BAS, source line 2). No output file was written for BAD.BAS."))
      << run.err;
  // BAD.VRT is missing from this list: a source that fails leaves no part of an output.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"A.BAS", "A.VRT", "BAD.BAS", "C.BAS", "C.VRT"}));
  EXPECT_TRUE(Has(run.out, "failed: input past end of file at line 2\n")) << run.out;
  // BAD's two lines are not counted; the 2 are one each from A and C.
  EXPECT_TRUE(Has(run.out, "3 files: 2 converted, 0 included, 1 failed; 2 source lines, 0 notes\n"))
      << run.out;
}

// A tree of sources for -r: nested folders, an include in a subfolder, a
// hidden folder, a stale output of an earlier run in the TO folder below.
void WriteTree(const ScratchDir& dir) {
  dir.Write("src/MAIN.BAS", "'$INCLUDE: 'LIB.BI'\r\nCLS 1\r\n");
  dir.Write("src/LIB.BI", "x = SADD(a$)\r\n");
  // The source extensions are written in three ways, .BAS, .Bas and .bas, and all three have to be
  // picked up.
  dir.Write("src/sub/Other.Bas", "'$INCLUDE: 'x.bi'\r\nCLS 2\r\n");
  dir.Write("src/sub/X.BI", "PRINT NOT y\r\n");
  dir.Write("src/sub/deep/prog.bas", "DEFINT A-Z\r\n");
  dir.Write("src/.git/OLD.BAS", "CLS 1\r\n");
  dir.Write("src/port/STALE.BAS", "CLS 1\r\n");
}

Lines Body(const ScratchDir& dir, const std::string& name) {
  Lines lines = Read(dir, name);
  // Skips the five head lines that Header lists. A text of five lines or fewer comes back whole,
  // so a failed comparison shows what was there. A source that asks for the register equates would
  // have those left in front.
  return lines.size() > 5 ? Lines(lines.begin() + 5, lines.end()) : lines;
}

TEST(Project, ATreeKeepsItsPathsBelowTheToDirectory) {
  ScratchDir dir;
  WriteTree(dir);
  ProgramRun run = RunVerto(dir, {"-r", "--includes", "-y", "src", "TO", "src/port"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Sorted by the path below the folder; folders made as needed; each
  // include beside its includer's output.
  const std::string port = dir.path() + "/src/port/";
  EXPECT_TRUE(Has(run.out, "Converting src/MAIN.BAS to " + port + "MAIN.BAS\n"));
  const size_t main = run.out.find("Converting src/MAIN.BAS"),
               other = run.out.find("Converting src/sub/Other.Bas"),
               deep = run.out.find("Converting src/sub/deep/prog.bas");
  // npos is the largest size_t, so with `deep` found and the two comparisons true, all three texts
  // were found.
  EXPECT_TRUE(main < other && other < deep && deep != std::string::npos) << run.out;
  EXPECT_EQ(Body(dir, "src/port/MAIN.BAS"), (Lines{"$INCLUDE \"LIB.BI\"", "CLS GRAPHICS"}));
  // Read, not Body: an include's output has no head to skip.
  EXPECT_EQ(Read(dir, "src/port/LIB.BI"), Lines{"x = STRPTR(a$)"});
  EXPECT_EQ(Body(dir, "src/port/sub/Other.Bas"), (Lines{"$INCLUDE \"X.BI\"", "CLS TEXT"}));
  EXPECT_EQ(Read(dir, "src/port/sub/X.BI"), Lines{"PRINT ISFALSE y"});
  EXPECT_EQ(Body(dir, "src/port/sub/deep/prog.bas"), Lines{"DEFINT A-Z"});
  // Neither the hidden folder nor the TO folder inside the tree is a source.
  EXPECT_FALSE(dir.Exists("src/port/.git"));
  // With TO inside the tree, a search that went into it would convert STALE.BAS to src/port/port.
  EXPECT_FALSE(dir.Exists("src/port/port"));
  EXPECT_TRUE(Has(run.out, "5 files: 3 converted, 2 included, 0 failed")) << run.out;
}

TEST(Project, WithoutToATreesOutputsGoBesideItsSources) {
  ScratchDir dir;
  WriteTree(dir);
  // src/sub is a folder walked by -r, and src/MAIN.BAS a source named by itself; their outputs go
  // to different places. Without --includes the $INCLUDE lines are rewritten, but the files they
  // name are not converted.
  ProgramRun run = RunVerto(dir, {"-r", "src/sub", "src/MAIN.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Body(dir, "src/sub/Other.VRT"), (Lines{"$INCLUDE \"X.BI\"", "CLS TEXT"}));
  EXPECT_EQ(Body(dir, "src/sub/deep/prog.VRT"), Lines{"DEFINT A-Z"});
  // A plain source's output goes to the current folder, as always.
  EXPECT_EQ(Body(dir, "MAIN.VRT"), (Lines{"$INCLUDE \"LIB.BI\"", "CLS GRAPHICS"}));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"MAIN.VRT", "src"}));
}

TEST(Project, TwoTreesWhoseOutputsMeetAreRefused) {
  ScratchDir dir;
  dir.Write("a/X.BAS", "CLS 1\r\n");
  dir.Write("b/X.BAS", "CLS 2\r\n");
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"-r", "-y", "a", "b", "TO", "out"});
  EXPECT_EQ(run.status, 2);
  // Both paths below their folders are X.BAS, so both lead to out/X.BAS. The whole error text is
  // compared, so any further message fails the test.
  EXPECT_EQ(run.err, "verto: a/X.BAS and b/X.BAS would both be written to " + dir.path() +
                         "/out/X.BAS\nverto: nothing was converted.\n");
  EXPECT_EQ(dir.Read("out/X.BAS"), "");
}

TEST(Project, AFolderThatCannotBeMadeFailsThatSourceOnly) {
  ScratchDir dir;
  dir.Write("src/A.BAS", "CLS 1\r\n");
  dir.Write("src/sub/B.BAS", "CLS 1\r\n");
  // A file named sub blocks the folder that B's output needs. This shows only when the folder is
  // to be made, so the run ends with status 1 and not 2.
  dir.Write("out/sub", "a file where the folder would go");
  ProgramRun run = RunVerto(dir, {"-r", "-y", "src", "TO", "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, "cannot make the folder " + dir.path() + "/out/sub: Not a directory "
                           "(src/sub/B.BAS). No output file was written for src/sub/B.BAS."))
      << run.err;
  EXPECT_TRUE(Has(run.out, "failed: path not found\n")) << run.out;
  EXPECT_TRUE(dir.Exists("out/A.BAS"));
  EXPECT_EQ(dir.Read("out/sub"), "a file where the folder would go");
}

// The $INCLUDE line of an output, after the note when the line was renamed.
struct IncludeLines {
  std::string note;  // "" when none
  std::string line;
};

IncludeLines IncludeLinesOf(const Lines& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    // The note above a renamed line contains $INCLUDE too, so lines that begin with ' are passed
    // over. find() has matched before [0] is read, so the line is not empty there.
    if (lines[i].find("$INCLUDE") == std::string::npos || lines[i][0] == '\'') continue;
    // The note, when there is one, is the line just before; i > 0 keeps lines[i - 1] in range.
    const bool noted = i > 0 && lines[i - 1].rfind("'VERTO Ver 2 Comment: $INCLUDE", 0) == 0;
    return {noted ? lines[i - 1] : "", lines[i]};
  }
  return {"", ""};
}

TEST(Project, EachIncludeIsWrittenWhereTheOutputsLineFindsIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // the includer first
    std::vector<std::string> args;                           // before TO out
    const char* includerOutput;
    const char* includeOutput;  // "" when it is not converted
    // How the drive row works: C:\LEDGER\INC leads nowhere here, so the file name WINDOWS.BI is
    // sought in the folders above src/inc/forms and found in src/inc. The tree's paths are kept,
    // so it goes to out/inc, and from out/inc/forms that is ..\WINDOWS.BI.
    const char* line;
    // A change of letter case alone is no renaming: inc\LIB.BI comes out as INC\LIB.BI without a
    // note. The note gives the old name in capitals, so sub\DEEP.BI is noted as SUB\DEEP.BI.
    const char* renamed;  // what the note says the line named; "" for no note
  } cases[] = {
      {"a relative path, folders made",
       {{"src/MAIN.BAS", "'$INCLUDE: 'inc\\LIB.BI'\r\n"}, {"src/inc/LIB.BI", "CLS 1\r\n"}},
       {"src/MAIN.BAS"}, "out/MAIN.BAS", "out/inc/LIB.BI", "$INCLUDE \"INC\\LIB.BI\"", ""},
      {"a parent folder inside the tree",
       {{"src/app/APP.BAS", "'$INCLUDE: '..\\TOP.BI'\r\n"}, {"src/TOP.BI", "CLS 1\r\n"}},
       {"-r", "src"}, "out/app/APP.BAS", "out/TOP.BI", "$INCLUDE \"..\\TOP.BI\"", ""},
      {"a parent folder out of TO",
       {{"main/M.BAS", "'$INCLUDE: '..\\lib\\X.BI'\r\n"}, {"lib/X.BI", "CLS 1\r\n"}},
       {"main/M.BAS"}, "out/M.BAS", "out/X.BI", "$INCLUDE \"X.BI\"", "..\\LIB\\X.BI"},
      {"a drive, found up the tree",
       {{"src/inc/forms/X.BAS", "  '$INCLUDE: 'C:\\LEDGER\\INC\\WINDOWS.BI' ' the windows\r\n"},
        {"src/inc/WINDOWS.BI", "CLS 1\r\n"}},
       {"-r", "src"}, "out/inc/forms/X.BAS", "out/inc/WINDOWS.BI",
       "  $INCLUDE \"..\\WINDOWS.BI\" ' the windows", "C:\\LEDGER\\INC\\WINDOWS.BI"},
      {"a root path, found beside",
       {{"src/P.BAS", "REM $INCLUDE: '\\OLD\\NEAR.BI'\r\n"}, {"src/near.bi", "CLS 1\r\n"}},
       {"src/P.BAS"}, "out/P.BAS", "out/near.bi", "$INCLUDE \"near.bi\"", "\\OLD\\NEAR.BI"},
      {"not found",
       {{"src/P.BAS", "'$INCLUDE: 'C:\\NONE.BI'\r\n"}},
       {"src/P.BAS"}, "out/P.BAS", "", "$INCLUDE \"C:\\NONE.BI\"", ""},
      {"an include folder",
       {{"src/P.BAS", "'$INCLUDE: 'D:\\QB\\EXTRA.BI'\r\n"}, {"incs/EXTRA.BI", "CLS 1\r\n"}},
       {"src/P.BAS", "-I", "incs"}, "out/P.BAS", "out/EXTRA.BI", "$INCLUDE \"EXTRA.BI\"",
       "D:\\QB\\EXTRA.BI"},
      {"an include folder, the name as written",
       {{"src/P.BAS", "'$INCLUDE: 'sub\\DEEP.BI'\r\n"}, {"incs/sub/DEEP.BI", "CLS 1\r\n"}},
       {"src/P.BAS", "--include-dir=incs"}, "out/P.BAS", "out/DEEP.BI", "$INCLUDE \"DEEP.BI\"",
       "SUB\\DEEP.BI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    dir.Write("out/.keep", "");
    std::vector<std::string> args = {"--includes", "--notes", "-y"};
    // The case's own arguments go before TO, because a source after the TO directory is refused.
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"TO", "out"});
    ProgramRun run = RunVerto(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    IncludeLines lines = IncludeLinesOf(Read(dir, c.includerOutput));
    EXPECT_EQ(lines.line, c.line);
    if (*c.renamed != '\0') {
      EXPECT_EQ(lines.note, std::string("'VERTO Ver 2 Comment: $INCLUDE named ") + c.renamed +
                                "; it now names the converted include.");
      EXPECT_TRUE(Has(run.out, ": note: $INCLUDE named " + std::string(c.renamed)))
          << "listed by --notes: " << run.out;
    } else {
      EXPECT_EQ(lines.note, "");
    }
    if (*c.includeOutput != '\0') {
      EXPECT_EQ(Read(dir, c.includeOutput), Lines{"CLS GRAPHICS"});
    } else {
      EXPECT_TRUE(Has(run.err, "warning: include file C:\\NONE.BI not found in src; it is not "
                               "converted\n"))
          << run.err;
    }
  }
}

TEST(Project, AnIncludeIsNeverWrittenOverASource) {
  ScratchDir dir;
  dir.Write("src/M.BAS", "'$INCLUDE: 'inc\\L.BI'\r\n'$INCLUDE: 'C:\\OUT.BI'\r\n");
  dir.Write("src/inc/L.BI", "CLS 1\r\n");
  dir.Write("out/inc/L.BI", "CLS 2\r\n");  // a source of the run where the include would go
  dir.Write("out/OUT.BI", "CLS 3\r\n");    // found in the include folder, beside M's output
  ProgramRun run = RunVerto(dir, {"--includes", "-y", "-I", "out", "src/M.BAS", "out/inc/L.BI",
                                  "TO", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "src/M.BAS:1: warning: src/inc/L.BI is not converted: its output " +
                               dir.path() + "/out/inc/L.BI would be a source of the run\n"))
      << run.err;
  EXPECT_TRUE(Has(run.err, "src/M.BAS:2: warning: out/OUT.BI is not converted: its output " +
                               dir.path() + "/out/OUT.BI would be the include itself\n"))
      << run.err;
  EXPECT_EQ(dir.Read("out/inc/L.BI"), "CLS 2\r\n");
  EXPECT_EQ(dir.Read("out/OUT.BI"), "CLS 3\r\n");
  // Named by itself, out/inc/L.BI is converted to out/L.BI: its CLS 2 gives CLS TEXT, so this is
  // not the output of src/inc/L.BI.
  EXPECT_EQ(Body(dir, "out/L.BI"), Lines{"CLS TEXT"});
}

TEST(Project, TwoIncludesThatWouldLandOnOnePathRefuseTheRunBeforeAnything) {
  ScratchDir dir;
  // A's drive path is found as incs/LIB.BI and goes beside A's output, to out/LIB.BI. B's T.BI
  // names src/sub/LIB.BI, which goes beside the output of T.BI, again to out/LIB.BI. Two different
  // files meet on one path; one include reached twice would be no problem.
  dir.Write("src/A.BAS", "'$INCLUDE: 'C:\\X\\LIB.BI'\r\n");
  dir.Write("src/sub/B.BAS", "  REM $INCLUDE: 'T.BI'\r\n");
  dir.Write("src/sub/T.BI", "'$INCLUDE: 'lib.bi'\r\n");  // an include's include counts too
  dir.Write("src/sub/LIB.BI", "CLS 1\r\n");
  dir.Write("incs/LIB.BI", "CLS 2\r\n");
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"--includes", "-y", "-I", "incs", "src/A.BAS", "src/sub/B.BAS",
                                  "TO", "out"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "verto: incs/LIB.BI and src/sub/LIB.BI would both be written to " +
                         dir.path() + "/out/LIB.BI\nverto: nothing was converted.\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"incs", "out", "src"}));
  EXPECT_FALSE(dir.Exists("out/A.BAS"));
}

TEST(Project, ATreeGoesOnPastAFileItCannotReadAndEndsWithStatusOne) {
  ScratchDir dir;
  dir.Write("src/A.BAS", "CLS 1\r\n");
  dir.Write("src/EMPTY.BAS", "");
  // The length is given because the bytes end in a NUL, at which a string made from the plain
  // literal would stop.
  dir.Write("src/OLD.BAS", std::string("\xFC\x13\x00", 3) + "rest of a 4.0 save");
  dir.Write("src/sub/B.BAS", "CLS 2\r\n");
  dir.Write("src/sub/PROG.BAS", std::string("MZ\x90\x00", 4) + "an executable");
  dir.Write("out/.keep", "");
  ProgramRun run = RunVerto(dir, {"-r", "-y", "src", "TO", "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, "src/OLD.BAS is not an ASCII file.\nverto: src/OLD.BAS is a "
                           "QuickBASIC 4.0 binary save"))
      << run.err;
  EXPECT_TRUE(Has(run.err, "verto: src/EMPTY.BAS: is empty; it is not converted\n")) << run.err;
  // Offsets count from 0: M, Z and 90 hex come first, so the NUL is at 3.
  EXPECT_TRUE(Has(run.err, "verto: src/sub/PROG.BAS is not a text BASIC program: it holds a NUL "
                           "byte at offset 3.\n"))
      << run.err;
  EXPECT_EQ(Body(dir, "out/A.BAS"), Lines{"CLS GRAPHICS"});
  EXPECT_EQ(Body(dir, "out/sub/B.BAS"), Lines{"CLS TEXT"});
  EXPECT_FALSE(dir.Exists("out/OLD.BAS"));
  EXPECT_FALSE(dir.Exists("out/EMPTY.BAS"));
  EXPECT_TRUE(Has(run.out, "failed: empty file\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "failed: not an ASCII file\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "failed: not a text program\n")) << run.out;
  EXPECT_FALSE(dir.Exists("out/sub/PROG.BAS"));
  EXPECT_TRUE(Has(run.out, "5 files: 2 converted, 0 included, 3 failed")) << run.out;
  // Named one by one, the same save still refuses the run before anything.
  ProgramRun named = RunVerto(dir, {"-y", "src/A.BAS", "src/OLD.BAS", "TO", "out"});
  EXPECT_EQ(named.status, 2);
  EXPECT_TRUE(Has(named.err, "verto: nothing was converted.\n")) << named.err;
}

TEST(Project, EachSourceConvertsAsIfItWereAlone) {
  // The first module's DEFSTR and register record must not reach the second.
  ScratchDir together, alone;
  for (const ScratchDir* dir : {&together, &alone}) {
    dir->Write("A.BAS", "DEFSTR S\r\nDIM r AS RegType\r\nr.ax = 1\r\n");
    // A leak from A would show here: `s` as a string would give STRPTR, and `r` as a register
    // record would turn r.ax = 2 into a REG line.
    dir->Write("B.BAS", "p = VARPTR(s)\r\nr.ax = 2\r\nSCREEN 1\r\n");
  }
  ASSERT_EQ(RunVerto(together, {"/SCREEN13", "A.BAS", "B.BAS"}).status, 0);
  ASSERT_EQ(RunVerto(alone, {"/SCREEN13", "B.BAS"}).status, 0);
  // Read masks the date, so two runs at different times can be compared.
  EXPECT_EQ(Read(together, "B.VRT"), Read(alone, "B.VRT"));
}

}  // namespace
}  // namespace verto::testing
