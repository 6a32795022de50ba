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
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
  }
}

class ExpandWildcardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.bas", "A.BAS", "c.Bas", "notes.txt", ".hidden.bas",
                             "src/ONE.BAS", "src/two.bas", "src/deep/X.BAS", "lib/ONE.BAS"}) {
      files_.files()[name] = "x = 1\r\n";
    }
    files_.AddDirectory("src");
    files_.AddDirectory("src/deep");
    files_.AddDirectory("lib");
  }
  std::vector<std::string> Expand(std::vector<std::string> args) {
    return ExpandWildcards(files_, args);
  }
  MemoryFileSystem files_;
};

TEST_F(ExpandWildcardsTest, MatchesAreSortedByNameWithLetterCaseIgnored) {
  EXPECT_EQ(Expand({"*.bAs"}), (std::vector<std::string>{"A.BAS", "b.bas", "c.Bas"}));
}

TEST_F(ExpandWildcardsTest, DotNamesMatchOnlyAPatternThatStartsWithADot) {
  EXPECT_EQ(Expand({".*.BAS"}), (std::vector<std::string>{".hidden.bas"}));
}

TEST_F(ExpandWildcardsTest, DirectoryPartsMayHoldWildcardsAndKeepTheirSpelling) {
  EXPECT_EQ(Expand({"src/*.BAS"}), (std::vector<std::string>{"src/ONE.BAS", "src/two.bas"}));
  EXPECT_EQ(Expand({"*/ONE.BAS"}), (std::vector<std::string>{"lib/ONE.BAS", "src/ONE.BAS"}));
  EXPECT_EQ(Expand({"s*/*/?.BAS"}), (std::vector<std::string>{"src/deep/X.BAS"}));
  // A part without wildcards after one with them names a path that must exist.
  EXPECT_EQ(Expand({"*/NONE.BAS"}), (std::vector<std::string>{"*/NONE.BAS"}));
}

TEST_F(ExpandWildcardsTest, OtherArgumentsStayInPlaceAndUnmatchedPatternsStayAsTyped) {
  EXPECT_EQ(Expand({"/SCREEN13", "-y", "c.*", "*.XYZ", "TO", "OUT"}),
            (std::vector<std::string>{"/SCREEN13", "-y", "c.Bas", "*.XYZ", "TO", "OUT"}));
}

TEST_F(ExpandWildcardsTest, OptionsAreNotExpandedButArgumentsAfterTheirEndAre) {
  files_.files()["-x.bas"] = "";
  EXPECT_EQ(Expand({"-*", "--", "-*"}), (std::vector<std::string>{"-*", "--", "-x.bas"}));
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
    EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
  }
  EXPECT_EQ(JoinPath("", "X.BAS"), "X.BAS");
  EXPECT_EQ(JoinPath("/", "X.BAS"), "/X.BAS");
  EXPECT_EQ(JoinPath("home/", "X.BAS"), "home//X.BAS");  // the directory as given
  EXPECT_EQ(JoinPath("out", "X.BAS"), std::string("out") + PreferredSeparator() + "X.BAS");
}

}  // namespace
}  // namespace verto::testing
