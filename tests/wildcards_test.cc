// Wildcard matching and the expansion verto does itself where the shell
// does not (Windows), and the path parts it builds on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/path_syntax.h"
#include "platform/program_arguments.h"

namespace verto::testing {
namespace {

// Each row is a pattern, a name and the expected answer. A star may take no characters at all,
// which is why "*.BAS" accepts ".BAS". Order counts: in "xxByyAzz" the only A comes after the only
// B, so "*A*B*" finds no B once A is matched.
TEST(MatchesWildcard, StarAndQuestionMarkWithLettersInAnyCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.BAS", "PROG.BAS", true},
      {"*.BAS", "prog.bas", true},      // letter case ignored
      {"*.bas", "PROG.BAS", true},
      {"*.BAS", "PROG.BASIC", false},   // no short-name surprises
      {"*.BAS", "PROG.BI", false},
      {"P?OG.*", "PROG.BAS", true},
      {"P?OG.*", "POG.BAS", false},     // ? is exactly one character
      {"*", "", true},
      {"?", "", false},
      {"*A*B*", "xxAyyBzz", true},
      {"*A*B*", "xxByyAzz", false},
      {"**.BAS", "X.BAS", true},
      {"*.BAS", ".BAS", true},
      {"A*A", "AAAA", true},            // a star takes back what it tried
      {"A*A", "AB", false},
      {"PROG.BAS", "prog.bas", true},
  };
  for (const auto& c : cases) {
    // A failed row prints its pair and the loop goes on, so one run shows every broken row.
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
  }
}

// Each test gets a fresh object and thus its own file tree, so a file added by one test is never
// seen by another.
class ExpandWildcardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names mix letter cases, and ONE.BAS stands in two directories so that a wildcard
    // directory part can yield two results.
    for (const char* name : {"b.bas", "A.BAS", "c.Bas", "notes.txt", ".hidden.bas",
                             "src/ONE.BAS", "src/two.bas", "src/deep/X.BAS", "lib/ONE.BAS"}) {
      files_.files()[name] = "x = 1\r\n";
    }
    files_.AddDirectory("src");
    files_.AddDirectory("src/deep");
    files_.AddDirectory("lib");
  }
  // Marks every text as unquoted, so its wildcards are open to expansion. The quoted case goes
  // through SplitCommandLine instead, which sets the flag itself.
  std::vector<std::string> Expand(const std::vector<std::string>& texts) {
    std::vector<CommandArgument> args;
    for (const std::string& text : texts) args.push_back({text, false});
    return ExpandWildcards(files_, args);
  }
  MemoryFileSystem files_;
};

TEST_F(ExpandWildcardsTest, MatchesAreSortedByNameWithLetterCaseIgnored) {
  // Results carry the stored spelling, not the pattern's. The star stays within one directory, so
  // src/ONE.BAS is absent, and so is .hidden.bas despite its fitting end.
  EXPECT_EQ(Expand({"*.bAs"}), (std::vector<std::string>{"A.BAS", "b.bas", "c.Bas"}));
}

TEST_F(ExpandWildcardsTest, DotNamesMatchOnlyAPatternThatStartsWithADot) {
  EXPECT_EQ(Expand({".*.BAS"}), (std::vector<std::string>{".hidden.bas"}));
}

TEST_F(ExpandWildcardsTest, DirectoryPartsMayHoldWildcardsAndKeepTheirSpelling) {
  EXPECT_EQ(Expand({"src/*.BAS"}), (std::vector<std::string>{"src/ONE.BAS", "src/two.bas"}));
  // Both directories hold the name, and lib sorts before src. Below, "s*" gives src, "*" gives
  // deep and "?" takes the X.
  EXPECT_EQ(Expand({"*/ONE.BAS"}), (std::vector<std::string>{"lib/ONE.BAS", "src/ONE.BAS"}));
  EXPECT_EQ(Expand({"s*/*/?.BAS"}), (std::vector<std::string>{"src/deep/X.BAS"}));
  // A part without wildcards after one with them names a path that must exist.
  EXPECT_EQ(Expand({"*/NONE.BAS"}), (std::vector<std::string>{"*/NONE.BAS"}));
}

TEST_F(ExpandWildcardsTest, OtherArgumentsStayInPlaceAndUnmatchedPatternsStayAsTyped) {
  // "c.*" is replaced at its own position, while "*.XYZ" matches nothing and is passed on
  // unchanged.
  EXPECT_EQ(Expand({"/SCREEN13", "-y", "c.*", "*.XYZ", "TO", "OUT"}),
            (std::vector<std::string>{"/SCREEN13", "-y", "c.Bas", "*.XYZ", "TO", "OUT"}));
}

TEST_F(ExpandWildcardsTest, OptionsAreNotExpandedButArgumentsAfterTheirEndAre) {
  // This file would match the first "-*" too, so the test fails if words before "--" are expanded.
  // The "--" itself stays in the result.
  files_.files()["-x.bas"] = "";
  EXPECT_EQ(Expand({"-*", "--", "-*"}), (std::vector<std::string>{"-*", "--", "-x.bas"}));
}

TEST_F(ExpandWildcardsTest, TheHelpSwitchIsNoPatternOfTheRootsNames) {
  // A one-character name in the root is just what "/?" would match if it were treated as a
  // pattern.
  files_.files()["/A"] = "";
  EXPECT_EQ(Expand({"/?", "/??"}), (std::vector<std::string>{"/?", "/??"}));
  EXPECT_EQ(Expand({"/*"}), (std::vector<std::string>{"/A"})) << "the root is listed";
}

TEST_F(ExpandWildcardsTest, AWildcardInQuotesStaysAsTyped) {
  // The quoted flag travels from the split into the expansion: unquoted, "*.BAS" would give three
  // names here.
  EXPECT_EQ(ExpandWildcards(files_, SplitCommandLine(R"(verto "*.BAS" c.*)")),
            (std::vector<std::string>{"*.BAS", "c.Bas"}));
}

TEST(SplitCommandLine, SplitsAsTheMicrosoftRuntimeDoes) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {R"(verto)", {}},
      {R"("C:\Program Files\verto\verto.exe" PROG.BAS)", {"PROG.BAS"}},
      {"verto  /SCREEN13\t*.BAS TO OUT ", {"/SCREEN13", "*.BAS", "TO", "OUT"}},  // blanks and tabs
      {R"(verto "a b c" d e)", {"a b c", "d", "e"}},
      {R"(verto "ab\"c" "\\" d)", {"ab\"c", "\\", "d"}},
      {R"(verto a\\\b d"e f"g h)", {"a\\\\\\b", "de fg", "h"}},
      {R"(verto a\\\"b c d)", {"a\\\"b", "c", "d"}},
      {R"(verto a\\\\"b c" d e)", {"a\\\\b c", "d", "e"}},
      {R"(verto a"b"" c d)", {"ab\" c d"}},   // "" inside quotes is a quote
      {R"(verto C:\src\ "")", {"C:\\src\\", ""}},  // an empty argument
  };
  for (const auto& c : cases) {
    std::vector<std::string> texts;
    for (const auto& arg : SplitCommandLine(c.line)) texts.push_back(arg.text);
    EXPECT_EQ(texts, c.args) << c.line;
  }
  const auto args = SplitCommandLine(R"(verto "*.BAS" *.BI src\\"?"x)");
  // Stops the test on a wrong count, since the lines below index up to args[2].
  ASSERT_EQ(args.size(), 3u);
  EXPECT_TRUE(args[0].quoted);
  EXPECT_FALSE(args[1].quoted);
  // Quoting only the "?" marks the whole argument. The two backslashes before the quote become
  // one, and the x after it joins on.
  EXPECT_TRUE(args[2].quoted);
  EXPECT_EQ(args[2].text, "src\\?x");
}

TEST(PathSyntax, PartsAndJoinsOfPosixPaths) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  } cases[] = {
      {"PROG.BAS", "", "PROG.BAS"},
      {"src/PROG.BAS", "src", "PROG.BAS"},
      {"/PROG.BAS", "/", "PROG.BAS"},
      {"/a//b", "/a/", "b"},
      {"a/", "a", ""},
  };
  for (const auto& c : cases) {
    // Just the last separator is cut, so "/a//b" leaves "/a/". The root keeps its own, or
    // "/PROG.BAS" would look like a name without a directory.
    EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
  }
  EXPECT_EQ(JoinPath("", "X.BAS"), "X.BAS");
  EXPECT_EQ(JoinPath("/", "X.BAS"), "/X.BAS");
  EXPECT_EQ(JoinPath("home/", "X.BAS"), "home/X.BAS");  // its separator is not doubled
  EXPECT_EQ(JoinPath("out", "X.BAS"), std::string("out") + PreferredSeparator() + "X.BAS");
}

}  // namespace
}  // namespace verto::testing
