// Sources in QuickBASIC's binary save format in a run: the versions that
// are refused before anything is converted, --decode and the option
// combinations it refuses, and a binary include that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct Refusal {
  const char* what;
  std::string bytes;
  const char* cause;  // words of the line after "BIN.BAS is not an ASCII file."
};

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
  };
  return cases;
}

TEST(BinarySource, UnreadableSavesAreRefusedBeforeAnythingIsWrittenWithTheirCause) {
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.what);
    TestRun run;
    EXPECT_EQ(run.Run({"BIN.BAS"}, "BIN.BAS", c.bytes), 2);
    const std::string& err = run.console().err();
    // The design's line stands, and the cause follows on its own line.
    EXPECT_TRUE(Has(err, "BIN.BAS is not an ASCII file.\n" + std::string(c.cause))) << err;
    EXPECT_FALSE(run.files().IsFile("BIN.VRT"));
    EXPECT_FALSE(run.files().IsFile("InitZ973.Ini"));
  }
}

TEST(BinarySource, AnUnreadableSaveAmongSeveralSourcesRefusesTheWholeRun) {
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.what);
    TestRun run;
    run.files().files()["A.BAS"] = "CLS 1\r\n";
    EXPECT_EQ(run.Run({"A.BAS", "BIN.BAS"}, "BIN.BAS", c.bytes), 2);
    const std::string& err = run.console().err();
    EXPECT_TRUE(Has(err, "BIN.BAS is not an ASCII file.\n" + std::string(c.cause))) << err;
    EXPECT_TRUE(Has(err, "verto: nothing was converted.\n")) << err;
    EXPECT_FALSE(run.files().IsFile("A.VRT"));
  }
}

TEST(BinarySource, DecodeRefusesWhatItCannotReadAndWritesNothing) {
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.what);
    TestRun run;
    run.files().AddDirectory("/out");
    EXPECT_EQ(run.Run({"--decode", "-y", "BIN.BAS", "TO", "/out"}, "BIN.BAS", c.bytes), 2);
    EXPECT_TRUE(Has(run.console().err(), c.cause)) << run.console().err();
    EXPECT_FALSE(run.files().IsFile("/out/BIN.BAS"));
    EXPECT_EQ(run.console().out().find("Decoded"), std::string::npos);
  }
}

TEST(BinarySource, DecodeRefusesTextSourcesAndTheCombinationsThatMeanNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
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
    run.files().files()["OTHER.BAS"] = "CLS\r\n";
    EXPECT_EQ(run.Run(c.args, "TEXT.BAS", "PRINT 1\r\n"), 2);
    EXPECT_TRUE(Has(run.console().err(), c.message)) << run.console().err();
    EXPECT_EQ(run.console().out(), "");
    EXPECT_FALSE(run.files().IsFile("/out/TEXT.BAS"));
    EXPECT_FALSE(run.files().IsFile("TEXT.VRT"));
  }
}

TEST(BinarySource, HelpListsDecode) {
  TestRun run;
  EXPECT_EQ(run.Run({"--help"}), 0);
  EXPECT_TRUE(Has(run.console().out(), "          --decode       convert nothing;"));
}

TEST(BinarySource, AnIncludeTooDamagedToReadFailsTheFileNamingItWithTheErrorReport) {
  TestRun run;
  run.files().AddDirectory("/out");
  run.files().files()["src/LIB.BI"] = std::string("\xFC\x00\x01", 3);
  run.files().files()["src/OTHER.BAS"] = "CLS 1\r\n";
  EXPECT_EQ(run.Run({"--includes", "-y", "src/MAIN.BAS", "src/OTHER.BAS", "TO", "/out"},
                    "src/MAIN.BAS", "PRINT 1\r\n'$INCLUDE: 'lib.bi'\r\nPRINT 2\r\n"),
            1);
  const std::string& err = run.console().err();
  EXPECT_TRUE(Has(err, "Error = 5 Address = 210\n")) << err;
  EXPECT_TRUE(Has(err, "VERTO stopped: illegal function call: the include file src/LIB.BI is a "
                       "QuickBASIC 4.5 binary save too damaged to read: "))
      << err;
  EXPECT_TRUE(Has(err, "(src/MAIN.BAS, source line 2). No output file was written for "
                       "src/MAIN.BAS.\n"))
      << err;
  EXPECT_FALSE(run.files().IsFile("/out/MAIN.BAS"));
  EXPECT_FALSE(run.files().IsFile("/out/LIB.BI"));
  std::vector<std::string> other = run.FileLines("/out/OTHER.BAS");
  ASSERT_FALSE(other.empty()) << "the others are converted";
  EXPECT_EQ(other.back(), "CLS GRAPHICS");
}

}  // namespace
}  // namespace verto::testing
