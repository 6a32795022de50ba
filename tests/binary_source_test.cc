// Sources in QuickBASIC's binary save format in a run: converted as their
// decoded text, written out by --decode, and refused (with the option
// combinations --decode refuses) when they cannot be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "qbsave/decoder.h"
#include "run/binary_source.h"
#include "support/binary_save_builder.h"
#include "support/e2e.h"
#include "core/text.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

// An opcode the decoder reports as undecoded; the test that uses it asserts that exactly one line
// of the program is.
constexpr uint16_t kUnknownOpcode = 0x01F0;

// A small program in the binary form of `version`: lines the converter
// rewrites, a comment, and, when asked, a line the decoder cannot read.
std::string SmallProgram(BinarySaveVersion version, bool unreadableLine = false) {
  // Names are registered first because the opcodes refer to them by the numbers Name returns.
  // Operands come before the operation that uses them: x = SADD(a) is load a, apply SADD, store
  // into x.
  BinarySaveBuilder b(version);
  const uint16_t x = b.Name("x");
  const uint16_t a = b.Name("a");
  BinarySaveSection& m = b.Module();
  m.Line().Small(1).Op(0x00A3);                         // CLS 1
  m.Line().Op(0x000B, {a}).Op(0x0146).Op(0x000C, {x});  // x = SADD(a)
  if (unreadableLine) m.Line().Op(kUnknownOpcode);
  m.Line().Op(0x000B, {x}).Op(0x0096);                  // PRINT x
  m.Line().Comment(0, " the end");
  return b.Build();
}

// The decoded text of a binary save, each line ended by CR LF.
std::string DecodedText(const std::string& bytes) {
  // Expected texts come from a direct call of the decoder, so these tests check what a run does
  // with the decoded text, not whether the decoding itself is right.
  return DecodeBinarySave(bytes).lines.text();
}

// The output of a converted source, its date line masked.
Lines Masked(Lines lines) {
  // The date line is the second line of an output. The size check keeps a missing or one-line
  // output from being written past its end, so the comparison that follows reports it.
  if (lines.size() > 1) lines[1] = "'<date>";
  return lines;
}

// The two formats that decode; Refusals() below holds headers of other formats and damaged files
// of these two.
const BinarySaveVersion kReadVersions[] = {BinarySaveVersion::kQB45, BinarySaveVersion::kQBX71};

// bytes is a std::string built with an explicit length where the data holds a NUL, since a plain
// literal would end there. A length of 10 covers the three header bytes and "PRINT 1". cause may
// be only the start of the message: the rows ending in "too damaged to read: " leave the detail
// after it open.
struct Refusal {
  const char* what;
  std::string bytes;
  const char* cause;  // words of the line after "BIN.BAS is not an ASCII file."
};

// Built once and shared by reference, because one row holds a file over 16 MiB: three header bytes
// plus kMaxBinarySaveBytes zeros, so three bytes above the limit.
const std::vector<Refusal>& Refusals() {
  static const std::vector<Refusal> cases = {
      {"QuickBASIC 4.0", std::string("\xFC\x13\x00PRINT 1\r\n", 10),
       "verto: BIN.BAS is a QuickBASIC 4.0 binary save (it begins FC 13 00); VERTO reads the "
       "binary saves of QuickBASIC 4.5 and QuickBASIC Extended 7.1 only"},
      {"PDS 7.0", std::string("\xFC\x01\x01PRINT 1\r\n", 10),
       "verto: BIN.BAS is a QuickBASIC Extended 7.0 binary save (it begins FC 01 01)"},
      {"a later product", std::string("\xFC\x08\x01PRINT 1\r\n", 10),
       "verto: BIN.BAS is a binary save of a later Microsoft BASIC (it begins FC 08 01)"},
      {"other bytes after FC", "\xFC\x5A\x21PRINT 1\r\n",
       "verto: BIN.BAS begins with the byte FC of a QuickBASIC binary save, but FC 5A 21 is the "
       "header of no version VERTO knows"},
      {"FC alone", "\xFC",
       "verto: BIN.BAS begins with the byte FC of a QuickBASIC binary save but holds only 1 byte"},
      {"a 4.5 header on a file too short to frame", std::string("\xFC\x00\x01PRINT 1\r\n", 10),
       "verto: BIN.BAS is a QuickBASIC 4.5 binary save too damaged to read: "},
      {"a 7.1 header and nothing more", std::string("\xFC\x02\x01", 3),
       "verto: BIN.BAS is a QuickBASIC Extended 7.1 binary save too damaged to read: "},
      {"a 4.5 header on more bytes than any save holds",
       std::string("\xFC\x00\x01", 3) + std::string(kMaxBinarySaveBytes, '\0'),
       "verto: BIN.BAS begins like a QuickBASIC 4.5 binary save but is larger than 16 MiB"},
  };
  return cases;
}

// The binary save and its decoded text are converted under the same file name, so the outputs may
// differ only in the date, which is masked, and in the one line that names the format.
TEST(BinarySource, ConvertsToTheOutputOfItsDecodedTextWithOneHeadLineNamingTheForm) {
  for (BinarySaveVersion version : kReadVersions) {
    const std::string name = BinarySaveVersionName(version);
    SCOPED_TRACE(name);
    const std::string bytes = SmallProgram(version);
    const std::string text = DecodedText(bytes);
    // Guards the comparison: if the decoder produced nothing, two equally empty conversions would
    // agree.
    ASSERT_TRUE(Contains(text, "CLS 1\r\n")) << text;
    TestRun binary;
    ASSERT_EQ(binary.Run({"BIN.BAS"}, "BIN.BAS", bytes), 0) << binary.console().err();
    TestRun plain;
    ASSERT_EQ(plain.Run({"BIN.BAS"}, "BIN.BAS", text), 0) << plain.console().err();
    Lines expected = Masked(plain.FileLines("BIN.VRT"));
    // Index 2 is the place right after the masked date line, so this also fixes where the extra
    // line stands.
    expected.insert(expected.begin() + 2, "'Decoded from a " + name + " binary save");
    const Lines output = Masked(binary.FileLines("BIN.VRT"));
    EXPECT_EQ(output, expected);
    // Comparing the two runs would also succeed if neither rewrote anything, so the rewritten
    // statements are checked by their text too.
    EXPECT_TRUE(Contains(binary.files().files()["BIN.VRT"], "\r\nCLS GRAPHICS\r\nx = STRPTR(a)\r\n"));
    EXPECT_EQ(binary.console().err(), "");

    // Among several sources it converts as it does alone.
    TestRun several;
    // A text source goes first, so the binary save is converted after another file has been
    // through the run.
    several.files().files()["A.BAS"] = "CLS 1\r\n";
    ASSERT_EQ(several.Run({"A.BAS", "BIN.BAS"}, "BIN.BAS", bytes), 0) << several.console().err();
    EXPECT_EQ(Masked(several.FileLines("BIN.VRT")), output);
  }
}

TEST(BinarySource, AnUndecodedLineNeedsAttentionInTheSummaryAndInNotes) {
  const std::string bytes = SmallProgram(BinarySaveVersion::kQB45, true);
  const BinarySaveText decoded = DecodeBinarySave(bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  ASSERT_EQ(decoded.undecodedLines.size(), 1u);
  // undecodedLines holds indexes from 0 into the decoded lines; the messages count from 1, hence
  // the + 1 further down.
  const size_t index = decoded.undecodedLines[0];
  // The decoder leaves a comment in place of the line it cannot read. The conversion carries it
  // over unchanged, so the test can find it in the output by its text.
  const std::string comment(decoded.lines[index]);
  TestRun run;
  ASSERT_EQ(run.Run({"--notes", "BIN.BAS"}, "BIN.BAS", bytes), 0) << run.console().err();
  const Lines output = run.FileLines("BIN.VRT");
  size_t at = 0;
  while (at < output.size() && output[at] != comment) ++at;
  ASSERT_LT(at, output.size()) << comment;
  // The line's number in the output, which is not its number in the source because the output
  // starts with head lines. The summary gives the output number; the note gives both, the source's
  // in brackets.
  const std::string line = std::to_string(at + 1);
  const std::string& out = run.console().out();
  EXPECT_TRUE(Contains(out, " source lines converted; 1 output line needs your attention, at line " +
                           line + "\n"))
      << out;
  // Drops everything up to and including the marker, which is 21 characters long with its last
  // blank; the note and the warning repeat only the words after it.
  const std::string words = comment.substr(comment.find("VERTO Ver 2 Comment: ") + 21);
  EXPECT_TRUE(Contains(out, "BIN.VRT:" + line + ": note: " + words + " [BIN.BAS:" +
                           std::to_string(index + 1) + "]\n"))
      << out;

  // --decode writes the line as it stands and warns of it.
  TestRun decode;
  // An undecoded line does not fail the command: it exits with 0, and the warning goes to standard
  // error so that standard output holds the decoded text alone.
  ASSERT_EQ(decode.Run({"--decode", "BIN.BAS"}, "BIN.BAS", bytes), 0);
  EXPECT_EQ(decode.console().out(), DecodedText(bytes));
  EXPECT_EQ(decode.console().err(),
            "BIN.BAS:" + std::to_string(index + 1) + ": warning: " + words + "\n");
}

// The three blocks cover standard output, a TO directory, and a TO directory that would make the
// output overwrite its own source.
TEST(BinarySource, DecodeWritesTheTextToStandardOutputOrUnderItsNameInTheToDirectory) {
  const std::string bytes45 = SmallProgram(BinarySaveVersion::kQB45);
  const std::string bytes71 = SmallProgram(BinarySaveVersion::kQBX71);
  {
    TestRun run;
    ASSERT_EQ(run.Run({"--decode", "src/BIN.BAS"}, "src/BIN.BAS", bytes45), 0);
    EXPECT_EQ(run.console().out(), DecodedText(bytes45)) << "the text alone, CR LF";
    EXPECT_EQ(run.console().err(), "");
    // Neither a converted file nor InitZ973.Ini may appear, as decoding does not go through a
    // conversion.
    EXPECT_FALSE(run.files().IsFile("BIN.VRT"));
    EXPECT_FALSE(run.files().IsFile("InitZ973.Ini"));
  }
  {
    TestRun run;
    run.files().AddDirectory("/out");
    // Run stores just one source file, so the second is put into the file system by hand.
    run.files().files()["src/SEVEN.BAS"] = bytes71;
    ASSERT_EQ(run.Run({"--decode", "-y", "src/BIN.BAS", "src/SEVEN.BAS", "TO", "/out"},
                      "src/BIN.BAS", bytes45),
              0)
        << run.console().err();
    // Under TO a file keeps its name but not its folder: src/BIN.BAS becomes /out/BIN.BAS.
    EXPECT_EQ(run.files().files()["/out/BIN.BAS"], DecodedText(bytes45));
    EXPECT_EQ(run.files().files()["/out/SEVEN.BAS"], DecodedText(bytes71));
    EXPECT_TRUE(Contains(run.console().out(), "Decoded src/SEVEN.BAS (QuickBASIC Extended 7.1 binary "
                                         "save, "))
        << run.console().out();
  }
  {
    // Never over a source.
    TestRun run;
    run.files().AddDirectory("/mem");  // the current directory, as TO "."
    // The output path would be /mem/BIN.BAS, the source itself. -y agrees to using the directory
    // but does not lift this refusal.
    EXPECT_EQ(run.Run({"--decode", "-y", "BIN.BAS", "TO", "."}, "BIN.BAS", bytes45), 2);
    EXPECT_TRUE(Contains(run.console().err(), "would be the source file itself; nothing was written"))
        << run.console().err();
    EXPECT_EQ(run.files().files()["BIN.BAS"], bytes45);
  }
}

// A decoded text written under TO appears whole or not at all: a write that
// meets the file-size limit leaves the old file of that name as it was.
TEST(BinarySource, DecodeUnderToReplacesAFileWholeOrLeavesItAsItWas) {
  const std::string bytes = SmallProgram(BinarySaveVersion::kQB45);
  const std::string text = DecodedText(bytes);
  const std::string old = "old text\r\n";
  // -1 means no limit. The other value is one byte less than the text needs, so the write fails as
  // late as it can, with nearly the whole text already written.
  for (long limit : {-1L, static_cast<long>(text.size()) - 1}) {
    SCOPED_TRACE(limit < 0 ? "no limit" : "a limit below the text's size");
    ScratchDir dir;
    dir.Write("BIN.BAS", bytes);
    dir.Write("out/BIN.BAS", old);
    // A file-size limit applies to a whole process, so the real program is started here instead of
    // a run in memory.
    VertoProcess process(dir.path(), {"--decode", "-y", "BIN.BAS", "TO", "out"}, limit);
    ProgramRun run = process.Wait();
    // On POSIX systems a write past the file-size limit raises SIGXFSZ, which kills a process by
    // default. Signal 0 shows that the program survived it and ended with its own status 1.
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, limit < 0 ? 0 : 1) << run.err;
    EXPECT_EQ(dir.Read("out/BIN.BAS"), limit < 0 ? text : old);
    EXPECT_EQ(SortedEntries(dir.path() + "/out"), std::vector<std::string>{"BIN.BAS"}) << "no temporary file is left";
  }
}

TEST(BinarySource, ABinaryIncludeIsConvertedAsItsTextWithItsFormOnItsFirstLine) {
  const std::string bytes = SmallProgram(BinarySaveVersion::kQBX71);
  // The line names lib.bi while the file is stored as LIB.BI, so the include has to be found in a
  // different letter case.
  const std::string main = "DEFINT A-Z\r\n'$INCLUDE: 'lib.bi'\r\nPRINT 2\r\n";
  // Both runs share the main source and every option; the bytes of the include are the one
  // difference.
  auto convert = [&](const std::string& include, TestRun& run) {
    run.files().AddDirectory("/out");
    run.files().files()["src/LIB.BI"] = include;
    return run.Run({"--includes", "-y", "src/MAIN.BAS", "TO", "/out"}, "src/MAIN.BAS", main);
  };
  TestRun binary;
  ASSERT_EQ(convert(bytes, binary), 0) << binary.console().err();
  TestRun plain;
  ASSERT_EQ(convert(DecodedText(bytes), plain), 0) << plain.console().err();
  EXPECT_EQ(Masked(binary.FileLines("/out/MAIN.BAS")), Masked(plain.FileLines("/out/MAIN.BAS")));
  Lines expected = plain.FileLines("/out/LIB.BI");
  ASSERT_FALSE(expected.empty());
  // In an include the line goes to the very start, not to index 2 as in a main source.
  expected.insert(expected.begin(), "'Decoded from a QuickBASIC Extended 7.1 binary save");
  EXPECT_EQ(binary.FileLines("/out/LIB.BI"), expected);
}

TEST(BinarySource, DiffShowsTheDecodedTextAgainstTheOutputAndPatchApplies) {
  // The test applies the diff with the external patch program, so it is skipped on a machine
  // without one.
  if (std::system("command -v patch >/dev/null 2>&1") != 0) GTEST_SKIP() << "no patch program";
  ScratchDir dir;
  dir.Write("BIN.BAS", SmallProgram(BinarySaveVersion::kQB45));
  ProgramRun diff = RunVerto(dir, {"--diff", "BIN.BAS"});
  ASSERT_EQ(diff.status, 0) << diff.err;
  ASSERT_EQ(dir.Entries(), Lines{"BIN.BAS"}) << "nothing is written";
  // rfind with position 0 matches at the start alone, so this requires the diff to begin with
  // these header lines.
  ASSERT_EQ(diff.out.rfind("--- BIN.BAS\n+++ BIN.VRT\n@@ -", 0), 0u) << diff.out;
  EXPECT_TRUE(Contains(diff.out, "\n+'Decoded from a QuickBASIC 4.5 binary save\r\n")) << diff.out;
  EXPECT_TRUE(Contains(diff.out, "\n-CLS 1\r\n")) << "the decoded text is the source side";
  EXPECT_TRUE(Contains(diff.out, "\n+CLS GRAPHICS\r\n")) << diff.out;

  ProgramRun decode = RunVerto(dir, {"--decode", "BIN.BAS"});
  ASSERT_EQ(decode.status, 0) << decode.err;
  // The decoded text with its CR LF ends is what the diff's source side holds.
  dir.Write("copy.bas", decode.out);
  // patch gets the file to change by name, so the names in the diff's header do not matter.
  // --binary keeps it from touching the CR LF line ends.
  dir.Write("bin.diff", diff.out);
  ProgramRun convert = RunVerto(dir, {"BIN.BAS"});
  ASSERT_EQ(convert.status, 0) << convert.err;
  std::string command = "cd '" + dir.path() + "' && patch --binary -s copy.bas bin.diff";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The patched copy and the converted file come from separate runs, so their date lines are
  // masked before the comparison.
  EXPECT_EQ(Masked(CrLfLines(dir.Read("copy.bas"))), Masked(CrLfLines(dir.Read("BIN.VRT"))));
}

TEST(BinarySource, TheCommandRefusesAnUnreadableSaveWithExitTwoAndDecodesToItsStandardOutput) {
  ScratchDir dir;
  // The explicit length of 5 keeps the bytes after the NUL; without it the file would be two bytes
  // long.
  dir.Write("OLD.BAS", std::string("\xFC\x13\x00\x01\x02", 5));
  dir.Write("BIN.BAS", SmallProgram(BinarySaveVersion::kQB45));
  ProgramRun refused = RunVerto(dir, {"OLD.BAS"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Contains(refused.err, "OLD.BAS is not an ASCII file.\nverto: OLD.BAS is a QuickBASIC "
                               "4.0 binary save"))
      << refused.err;
  ProgramRun decode = RunVerto(dir, {"--decode", "BIN.BAS"});
  EXPECT_EQ(decode.status, 0) << decode.err;
  EXPECT_EQ(decode.out, DecodedText(dir.Read("BIN.BAS")));
  // Neither command may leave a file behind: the refusal writes nothing, and --decode without TO
  // writes to standard output.
  EXPECT_EQ(dir.Entries(), (Lines{"BIN.BAS", "OLD.BAS"}));
}

TEST(BinarySource, TheCommandDecodesASaveLargerThanOneReadAsTheDecoderDoesItsBytes) {
  // The first read of a file takes 64 KiB; the rest of a larger save is
  // read straight after it.
  BinarySaveBuilder b;
  const uint16_t x = b.Name("x");
  b.Module().Line().Small(1).Op(0x000C, {x});
  // 40 procedures of 250 lines make 10,000 lines, enough to pass the size check below.
  for (int p = 0; p < 40; ++p) {
    BinarySaveSection& s = b.Procedure("P" + std::to_string(p));
    for (int i = 0; i < 250; ++i) s.Line(2).Op(0x000B, {x}).Small(i % 10).Op(0x0100).Op(0x000C, {x});
  }
  const std::string bytes = b.Build();
  // 2 << 16 is 131,072 bytes, twice the 64 KiB of the first read, so more than half of the file
  // comes from the reading after it.
  ASSERT_GT(bytes.size(), size_t{2} << 16);
  ScratchDir dir;
  dir.Write("BIG.BAS", bytes);
  ProgramRun decode = RunVerto(dir, {"--decode", "BIG.BAS"});
  EXPECT_EQ(decode.status, 0) << decode.err;
  EXPECT_EQ(decode.out, DecodedText(bytes));
}

// Goes through the whole table with the save as the one source. Exit status 2 with neither an
// output nor InitZ973.Ini shows that the refusal comes before the conversion starts.
TEST(BinarySource, UnreadableSavesAreRefusedBeforeAnythingIsWrittenWithTheirCause) {
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.what);
    TestRun run;
    EXPECT_EQ(run.Run({"BIN.BAS"}, "BIN.BAS", c.bytes), 2);
    const std::string& err = run.console().err();
    // The design's line stands, and the cause follows on its own line.
    EXPECT_TRUE(Contains(err, "BIN.BAS is not an ASCII file.\n" + std::string(c.cause))) << err;
    EXPECT_FALSE(run.files().IsFile("BIN.VRT"));
    EXPECT_FALSE(run.files().IsFile("InitZ973.Ini"));
  }
}

TEST(BinarySource, AnUnreadableSaveAmongSeveralSourcesRefusesTheWholeRun) {
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.what);
    TestRun run;
    // A.BAS is convertible and comes first on the command line. That no A.VRT exists shows that
    // the sources are checked together before the first one is converted.
    run.files().files()["A.BAS"] = "CLS 1\r\n";
    EXPECT_EQ(run.Run({"A.BAS", "BIN.BAS"}, "BIN.BAS", c.bytes), 2);
    const std::string& err = run.console().err();
    EXPECT_TRUE(Contains(err, "BIN.BAS is not an ASCII file.\n" + std::string(c.cause))) << err;
    EXPECT_TRUE(Contains(err, "verto: nothing was converted.\n")) << err;
    EXPECT_FALSE(run.files().IsFile("A.VRT"));
  }
}

// A text source with a NUL byte among its first 4,096 bytes is no program
// (an executable, random data): refused before anything is written.
TEST(NotAProgram, ANulByteNearTheStartRefusesTheSource) {
  // Longer than 4,096 bytes, so the rows can cut it at the exact border: after 4,095 bytes the NUL
  // has offset 4095 and is still seen, after 4,096 bytes it has offset 4096 and is not.
  const std::string lines = "PRINT 1\r\n" + std::string(5000, 'x') + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    // Offsets count from 0 over the raw bytes. In "X = 1", CR, LF, "Y" the NUL follows eight bytes
    // and has offset 8; a byte order mark counts as well, which gives 3 for the NUL behind it.
    long offset;  // of the NUL reported; -1 when the source converts
  } cases[] = {
      {"NUL first", std::string(1, '\0') + lines, 0},
      {"NUL on the second line", std::string("X = 1\r\nY\0", 9) + lines, 8},
      {"NUL at the last byte looked at", lines.substr(0, 4095) + std::string(1, '\0') + lines,
       4095},
      {"the first of several", std::string("AB\0\0\0", 5) + lines, 2},
      {"NUL after the first 4,096 bytes", lines.substr(0, 4096) + std::string(1, '\0') + lines, -1},
      {"a byte order mark, then a NUL", "\xEF\xBB\xBF" + std::string(1, '\0') + lines, 3},
      {"no NUL, bytes above 127", "PRINT \"\xC4\xFF\"\r\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run;
    const int status = run.Run({"P.BAS"}, "P.BAS", c.bytes);
    if (c.offset < 0) {
      EXPECT_EQ(status, 0) << run.console().err();
      EXPECT_TRUE(run.files().IsFile("P.VRT"));
      continue;
    }
    EXPECT_EQ(status, 2);
    EXPECT_EQ(run.console().err(), "verto: P.BAS is not a text BASIC program: it holds a NUL byte "
                                   "at offset " + std::to_string(c.offset) + ".\n");
    EXPECT_FALSE(run.files().IsFile("P.VRT"));
    EXPECT_FALSE(run.files().IsFile("InitZ973.Ini"));
    // Three tables and the source make four; a further file in the fixture's start state would
    // change this number.
    EXPECT_EQ(run.files().files().size(), 4u) << "the tables and the source only";
  }
}

TEST(NotAProgram, AmongSeveralSourcesItRefusesTheRunUpFrontAndAnIncludeFailsItsFile) {
  TestRun run;
  run.files().files()["A.BAS"] = "CLS 1\r\n";
  // The length of 4 keeps the final NUL, which has offset 3.
  EXPECT_EQ(run.Run({"A.BAS", "EXE.BAS"}, "EXE.BAS", std::string("MZ\x90\0", 4)), 2);
  EXPECT_EQ(run.console().err(),
            "verto: EXE.BAS is not a text BASIC program: it holds a NUL byte at offset 3.\n"
            "verto: nothing was converted.\n");
  EXPECT_FALSE(run.files().IsFile("A.VRT"));

  // An include is found during the run: the file naming it fails.
  TestRun included;
  // TO OUT is resolved against the current directory /mem, so this is the directory the command
  // line names.
  included.files().AddDirectory("/mem/OUT");
  included.files().files()["LIB.BI"] = std::string("\0\0", 2);
  // The status is 1, not 2: the include is read after the run has begun, so this counts as a
  // failed file and not as a refused command line.
  EXPECT_EQ(included.Run({"--includes", "-y", "M.BAS", "TO", "OUT"}, "M.BAS",
                         "'$INCLUDE: 'LIB.BI'\r\nX = 1\r\n"),
            1);
  EXPECT_TRUE(Contains(included.console().err(),
                       "the include file LIB.BI is not a text BASIC program: it holds a NUL byte "
                       "at offset 0"))
      << included.console().err();
  EXPECT_FALSE(included.files().IsFile("/mem/OUT/M.BAS"));
}

TEST(NotAProgram, TheCommandRefusesAnExecutableAndRandomBytesWritingNothing) {
  ScratchDir dir;
  // The program under test serves as the sample executable, so no binary fixture is needed.
  dir.Write("EXE.BAS", ReadFileBytes(VertoProgram()));
  std::string random;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same bytes in each
  // run. The top byte of the state is taken because the low bits of such a generator repeat
  // quickly. The test needs a zero among the 3,000 bytes, so a changed seed or length has to keep
  // one.
  unsigned state = 12345;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1103515245u + 12345u;
    random += static_cast<char>(state >> 24);
  }
  dir.Write("RND.BAS", random);
  for (const char* name : {"EXE.BAS", "RND.BAS"}) {
    SCOPED_TRACE(name);
    ProgramRun run = RunVerto(dir, {name});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, std::string("verto: ") + name +
                                      " is not a text BASIC program: it holds a NUL byte at "
                                      "offset "))
        << run.err;
  }
  EXPECT_EQ(dir.Entries(), (Lines{"EXE.BAS", "RND.BAS"}));
}

// Repeats the refusals with --decode and a valid TO directory, so the unreadable save is the one
// reason left for status 2. No "Decoded" line may be printed either.
TEST(BinarySource, DecodeRefusesWhatItCannotReadAndWritesNothing) {
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.what);
    TestRun run;
    run.files().AddDirectory("/out");
    EXPECT_EQ(run.Run({"--decode", "-y", "BIN.BAS", "TO", "/out"}, "BIN.BAS", c.bytes), 2);
    EXPECT_TRUE(Contains(run.console().err(), c.cause)) << run.console().err();
    EXPECT_FALSE(run.files().IsFile("/out/BIN.BAS"));
    EXPECT_EQ(run.console().out().find("Decoded"), std::string::npos);
  }
}

TEST(BinarySource, DecodeRefusesTextSourcesAndTheCombinationsThatMeanNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    // Compared as a part of standard error, so a row may give the whole message or just the words
    // that identify it.
    const char* message;
  } cases[] = {
      {"a text source", {"--decode", "TEXT.BAS"},
       "verto: TEXT.BAS is a text file, not a QuickBASIC binary save: --decode has nothing to "
       "decode\n"},
      {"a text source among several", {"--decode", "-y", "TEXT.BAS", "OTHER.BAS", "TO", "/out"},
       "verto: TEXT.BAS is a text file, not a QuickBASIC binary save"},
      {"several sources without TO", {"--decode", "TEXT.BAS", "OTHER.BAS"},
       "verto: --decode of several sources needs TO DIRECTORY"},
      {"--diff", {"--decode", "--diff", "TEXT.BAS"},
       "verto: --decode converts nothing, so it does not go with --diff, --notes or --includes\n"
       "Try 'verto --help' for more information.\n"},
      {"--notes", {"--notes", "--decode", "TEXT.BAS"}, "does not go with --diff, --notes"},
      {"--includes", {"--decode", "--includes", "-y", "TEXT.BAS", "TO", "/out"},
       "does not go with --diff, --notes or --includes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run;
    run.files().AddDirectory("/out");
    // OTHER.BAS has to exist, or the rows naming it could be refused for a missing file instead of
    // the reason under test.
    run.files().files()["OTHER.BAS"] = "CLS\r\n";
    EXPECT_EQ(run.Run(c.args, "TEXT.BAS", "PRINT 1\r\n"), 2);
    EXPECT_TRUE(Contains(run.console().err(), c.message)) << run.console().err();
    EXPECT_EQ(run.console().out(), "");
    EXPECT_FALSE(run.files().IsFile("/out/TEXT.BAS"));
    EXPECT_FALSE(run.files().IsFile("TEXT.VRT"));
  }
}

TEST(BinarySource, HelpListsDecode) {
  TestRun run;
  EXPECT_EQ(run.Run({"--help"}), 0);
  EXPECT_TRUE(Contains(run.console().out(), "          --decode       convert nothing;"));
}

TEST(BinarySource, AnIncludeTooDamagedToReadFailsTheFileNamingItWithTheErrorReport) {
  TestRun run;
  run.files().AddDirectory("/out");
  // A valid 4.5 header with nothing after it: the format is recognised, and reading the rest
  // fails.
  run.files().files()["src/LIB.BI"] = std::string("\xFC\x00\x01", 3);
  run.files().files()["src/OTHER.BAS"] = "CLS 1\r\n";
  // MAIN.BAS fails and OTHER.BAS is converted, so the status is 1 although one output file is
  // written.
  EXPECT_EQ(run.Run({"--includes", "-y", "src/MAIN.BAS", "src/OTHER.BAS", "TO", "/out"},
                    "src/MAIN.BAS", "PRINT 1\r\n'$INCLUDE: 'lib.bi'\r\nPRINT 2\r\n"),
            1);
  const std::string& err = run.console().err();
  EXPECT_TRUE(Contains(err, "Error = 5 Address = 210\n")) << err;
  EXPECT_TRUE(Contains(err, "VERTO stopped: illegal function call: the include file src/LIB.BI is a "
                       "QuickBASIC 4.5 binary save too damaged to read: "))
      << err;
  EXPECT_TRUE(Contains(err, "(src/MAIN.BAS, source line 2). No output file was written for "
                       "src/MAIN.BAS.\n"))
      << err;
  EXPECT_FALSE(run.files().IsFile("/out/MAIN.BAS"));
  EXPECT_FALSE(run.files().IsFile("/out/LIB.BI"));
  // The head lines come first in an output, so the single converted statement is its last line.
  std::vector<std::string> other = run.FileLines("/out/OTHER.BAS");
  ASSERT_FALSE(other.empty()) << "the others are converted";
  EXPECT_EQ(other.back(), "CLS GRAPHICS");
}

}  // namespace
}  // namespace verto::testing
