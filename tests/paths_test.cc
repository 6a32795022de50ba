// BaseName, FullPathName and UniqueFileName.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/context.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "run/paths.h"
#include "support/e2e.h"

namespace verto::testing {
namespace {

namespace fs = std::filesystem;

// The order of the steps counts: ".." goes first, then everything up to the last separator, then
// everything from the first "." on. "A..B.BAS" becomes "AB.BAS" and then "AB". Cutting at the "."
// before the directories would turn "dir.x/PROG" into "dir".
TEST(BaseName, DropsDirectoriesAndTheExtension) {
  struct Case {
    std::string name, base;
  } cases[] = {
      {"", ""},
      {"PROG.BAS", "PROG"},
      {"PROG", "PROG"},
      {"..\\SRC\\PROG.BAS", "PROG"},
      {"C:PROG.BAS", "C:PROG"},  // a drive is not a directory
      {"MY.PROG.BAS", "MY"},     // up to the first "."
      {"A..B.BAS", "AB"},        // ".." is removed first
      {"SRC/TEST.BAS", "TEST"},  // "/" separates too
      {"/home/u/src/p.bas", "p"},
      {"C:\\A/B\\C.BAS", "C"},   // the later of the two separators counts
      {"C:\\A\\B/C.BAS", "C"},
      {"dir.x/PROG", "PROG"},    // a "." in a directory is no extension
      {"../PROG.BAS", "PROG"},
      {"./PROG.BAS", "PROG"},
      {".BAS", ""},
      {"PROG.", "PROG"},
      {"SRC/", ""},
      {"...BAS", ""},            // ".." removed leaves ".BAS", whose name before "." is ""
      {"P\xE4" "K.BAS", "P\xE4" "K"},
      {"my prog.bas", "my prog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.name + "]");
    EXPECT_EQ(BaseName(c.name), c.base);
  }
}

// FullPathName over the memory file system, which resolves a relative
// name against "/mem".
class MemoryPaths : public ::testing::Test {
 protected:
  MemoryPaths() : run_(files_, console_) {}
  MemoryFileSystem files_;
  MemoryConsole console_;
  // Declared after files_ and console_, because members are built in this order and run_ is given
  // both of them; ctx_ in turn refers into run_.
  RunContext run_;
  Context& ctx_ = run_.ctx;
};

TEST_F(MemoryPaths, DoubledSeparatorsAreHalvedInPlaceInOnePass) {
  struct Case {
    std::string path, normalised;
  } cases[] = {
      {"a\\\\b", "a\\b"},
      {"a\\\\\\\\b", "a\\\\b"},  // four backslashes become two
      {"a\\\\\\b", "a\\\\b"},    // three: the first pair, then the one left
      {"a//b", "a/b"},
      {"a////b", "a//b"},
      {"a///b", "a//b"},
      {"\\\\//", "\\/"},
      {"plain/path", "plain/path"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.path + "]");
    // FullPathName changes the text it is given, so it gets a copy and the copy is checked; the
    // path it returns is not looked at here.
    std::string path = c.path;
    FullPathName(run_, path);
    EXPECT_EQ(path, c.normalised);
  }
}

TEST_F(MemoryPaths, EmptyTextHasNoFullPath) {
  std::string path;
  EXPECT_EQ(FullPathName(run_, path), "");
}

TEST_F(MemoryPaths, GivesTheCanonicalPathOfTheNormalisedText) {
  std::string path = "out//sub/../x/";
  // Two results from one call: the caller's text has its doubled separator halved and keeps
  // "sub/.." and the last "/"; the returned path has them resolved.
  EXPECT_EQ(FullPathName(run_, path), "/mem/out/x");
  EXPECT_EQ(path, "out/sub/../x/");
}

// FullPathName over the real files.
class DiskPaths : public ::testing::Test {
 protected:
  DiskPaths() : run_(files_, console_) {}
  // By value, so literals can be passed and the change to the text stays in here.
  std::string Full(std::string path) { return FullPathName(run_, path); }
  // The directory's canonical name (the temporary directory may lie behind
  // a symbolic link).
  std::string Real(const std::string& path) { return fs::canonical(path).string(); }

  DiskFileSystem files_;
  MemoryConsole console_;
  RunContext run_;
  Context& ctx_ = run_.ctx;
  ScratchDir dir_;
};

TEST_F(DiskPaths, EmptyTextHasNoFullPath) { EXPECT_EQ(Full(""), ""); }

TEST_F(DiskPaths, ExistingDirectoryGivesItsCanonicalName) {
  fs::create_directories(dir_.path() + "/out");
  std::string out = Real(dir_.path()) + "/out";
  EXPECT_EQ(Full(dir_.path() + "/out"), out);
  EXPECT_EQ(Full(dir_.path() + "/out/"), out) << "no separator at the end";
  EXPECT_EQ(Full(dir_.path() + "//out"), out);
  EXPECT_EQ(Full(dir_.path() + "/./out/."), out);
  EXPECT_EQ(Full(dir_.path() + "/out/../out"), out);
}

TEST_F(DiskPaths, PathThatNeedNotExistIsResolvedToo) {
  // fs::canonical throws for a path that does not exist, so the expected paths are built from the
  // existing directory.
  std::string base = Real(dir_.path());
  EXPECT_EQ(Full(dir_.path() + "/new"), base + "/new");
  EXPECT_EQ(Full(dir_.path() + "/new/deeper/../x"), base + "/new/x");
  EXPECT_EQ(Full(dir_.path() + "/missing/./y/"), base + "/missing/y");
  // "a/.." cancels out, the second ".." leaves the scratch directory, and its own name leads back
  // into it.
  EXPECT_EQ(Full(dir_.path() + "/a/../../" + fs::path(dir_.path()).filename().string() + "/b"),
            base + "/b");
}

TEST_F(DiskPaths, SymbolicLinksOfExistingDirectoriesAreResolved) {
  fs::create_directories(dir_.path() + "/real");
  fs::create_directory_symlink(dir_.path() + "/real", dir_.path() + "/link");
  EXPECT_EQ(Full(dir_.path() + "/link"), Real(dir_.path()) + "/real");
  // The existing part is resolved through the link and the missing "new" is added to it.
  EXPECT_EQ(Full(dir_.path() + "/link/new"), Real(dir_.path()) + "/real/new");
}

TEST_F(DiskPaths, RelativeNamesTakeTheCurrentDirectory) {
  std::string here = fs::canonical(fs::current_path()).string();
  EXPECT_EQ(Full("."), here);
  // At the root, here + "/out" would give "//out".
  EXPECT_EQ(Full("out"), here == "/" ? "/out" : here + "/out");
  EXPECT_EQ(Full("out//x/../y"), here == "/" ? "/out/y" : here + "/out/y");
  EXPECT_EQ(Full(".."), fs::path(here).parent_path().string());
}

TEST_F(DiskPaths, RootStaysRoot) {
  EXPECT_EQ(Full("/"), "/");
  EXPECT_EQ(Full("//"), "/");
  EXPECT_EQ(Full("/.."), "/");
}

TEST_F(DiskPaths, TheCallersTextIsNormalisedInPlace) {
  std::string path = dir_.path() + "////out";
  std::string full = FullPathName(run_, path);
  // Four slashes are two pairs, each halved, so two are left in the caller's text; the returned
  // path has one.
  EXPECT_EQ(path, dir_.path() + "//out");
  EXPECT_EQ(full, Real(dir_.path()) + "/out");
}

// UniqueFileName: eight capitals, never a name in use.
class UniqueNames : public ::testing::Test {
 protected:
  UniqueNames() : run_(files_, console_) { run_.ctx.run.random.seed(7); }
  MemoryFileSystem files_;
  MemoryConsole console_;
  RunContext run_;
  Context& ctx_ = run_.ctx;
};

TEST_F(UniqueNames, AreEightCapitalLettersDrawnAtRandom) {
  std::set<std::string> names;
  std::set<char> letters;
  for (int i = 0; i < 500; ++i) {
    std::string name = UniqueFileName(run_, "");
    ASSERT_TRUE(IsWorkFileName(name)) << name;
    names.insert(name);
    letters.insert(name.begin(), name.end());
  }
  // No file is made under the names drawn, so nothing but chance keeps them apart: with 26^8
  // possible names, about 209 thousand million, a repeat among 500 is very unlikely. The 4,000
  // letters drawn give each letter about 154 times.
  EXPECT_EQ(names.size(), 500u);
  EXPECT_EQ(letters.size(), 26u) << "every letter from A to Z can be drawn";
}

TEST_F(UniqueNames, NameOfAnExistingFileOrDirectoryIsDrawnAgain) {
  std::string first = UniqueFileName(run_, "");
  std::string second = UniqueFileName(run_, "");
  // The fixture's seed again, so the next draws would give `first` and `second` once more. One is
  // now a file and the other a directory, so both have to be passed over.
  ctx_.run.random.seed(7);
  files_.files()[first] = "";
  files_.AddDirectory(second);
  std::string third = UniqueFileName(run_, "");
  EXPECT_TRUE(IsWorkFileName(third));
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_FALSE(files_.IsFile(third));
  EXPECT_EQ(console_.err(), "");
}

// A directory in which every name is taken.
class EveryNameTaken : public MemoryFileSystem {
 public:
  // Says yes to every name, so each draw is refused, and counts the tries.
  bool IsFile(const std::string&) override {
    ++asked;
    return true;
  }
  long asked = 0;
};

TEST(UniqueFileName, GivesUpAfterOneHundredThousandTries) {
  EveryNameTaken files;
  MemoryConsole console;
  RunContext run(files, console);
  EXPECT_EQ(UniqueFileName(run, ""), "");
  EXPECT_EQ(console.err(), "Can't Create Unique File Name !\n");
  EXPECT_EQ(console.out(), "");
  // One IsFile call per try: a second one in the loop would double this number.
  EXPECT_EQ(files.asked, 100000);
}

}  // namespace
}  // namespace verto::testing
