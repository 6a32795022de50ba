// FindTreeSources on real folders: which files a -r folder stands for.
#include "run/source_tree.h"
#include "support/memory_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/e2e.h"

namespace verto::testing {
namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

TEST(IsBasicSourceName, IsAnyLetterCaseOfTheExtension) {
  // The extension counts in upper, lower and mixed case, and an earlier dot does no harm:
  // MY.PROG.Bas passes on its last part.
  for (const char* name : {"A.BAS", "a.bas", "MY.PROG.Bas", "x.bAS"}) {
    EXPECT_TRUE(IsBasicSourceName(name)) << name;
  }
  // A bare extension has no name before it, ABAS has no dot, and in A.BAS.BAK the last extension
  // decides.
  for (const char* name : {".BAS", "A.BI", "A.BAS.BAK", "ABAS", "A.BASIC"}) {
    EXPECT_FALSE(IsBasicSourceName(name)) << name;
  }
}

TEST(FindTreeSources, FindsEveryBasFileSortedByItsPathBelowTheFolder) {
  ScratchDir dir;
  for (const char* name : {"src/MAIN.BAS", "src/lib.bas", "src/sub/deep/Z.Bas", "src/sub/A.BAS",
                           "src/sub-x.BAS", "src/NOTES.TXT", "src/INC.BI", "src/.git/HIDDEN.BAS",
                           "src/.HIDDEN.BAS", "shared/S.BAS"}) {
    dir.Write(name, "X = 1\r\n");
  }
  fs::create_directory(dir.path() + "/src/folder.bas");  // a folder, walked into
  dir.Write("src/folder.bas/IN.BAS", "X = 1\r\n");
  // A link to a folder outside is followed; a link back up (a loop) and a
  // second path to the same folder are walked once, at the first path; a
  // dangling link is no file.
  fs::create_directory_symlink("../shared", dir.path() + "/src/link");
  // Both links lead to shared, so S.BAS is expected once, under link, which sorts before zlink.
  fs::create_directory_symlink("../shared", dir.path() + "/src/zlink");
  // The target is relative to the link's own folder, so this is src/sub/deep. The name another
  // sorts before deep, so Z.Bas is listed below the link and not below the real folder.
  fs::create_directory_symlink("deep", dir.path() + "/src/sub/another");
  fs::create_directory_symlink("..", dir.path() + "/src/sub/up");
  fs::create_symlink("nowhere.BAS", dir.path() + "/src/DANGLING.BAS");
  DiskFileSystem files;
  SourceTree tree = FindTreeSources(files, dir.path() + "/src", "");
  // The order is by the bytes of the whole path: capitals come before small letters, and sub-x.BAS
  // comes before sub/A.BAS because "-" is 0x2D and "/" is 0x2F.
  EXPECT_EQ(tree.files, (Names{"MAIN.BAS", "folder.bas/IN.BAS", "lib.bas", "link/S.BAS",
                               "sub-x.BAS", "sub/A.BAS", "sub/another/Z.Bas"}));
  EXPECT_TRUE(tree.problems.empty());
}

TEST(FindTreeSources, LeavesOutTheToFolder) {
  ScratchDir dir;
  dir.Write("src/A.BAS", "X = 1\r\n");
  dir.Write("src/port/A.BAS", "X = 1\r\n");  // an output of an earlier run
  DiskFileSystem files;
  // The folder to leave out is given by its identity key, not by its path, so port must exist
  // before the key is taken.
  SourceTree tree = FindTreeSources(files, dir.path() + "/src",
                                    files.IdentityKey(dir.path() + "/src/port"));
  EXPECT_EQ(tree.files, Names{"A.BAS"});
}

TEST(FindTreeSources, NamesAFolderItCannotRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  ScratchDir dir;
  dir.Write("src/A.BAS", "X = 1\r\n");
  dir.Write("src/locked/B.BAS", "X = 1\r\n");
  ASSERT_EQ(chmod((dir.path() + "/src/locked").c_str(), 0), 0);
  DiskFileSystem files;
  SourceTree tree = FindTreeSources(files, dir.path() + "/src", "");
  // The rights come back before the checks, so that ScratchDir can remove the folder even when a
  // check fails.
  chmod((dir.path() + "/src/locked").c_str(), 0700);
  // One unreadable folder becomes a problem entry, and the files found elsewhere are still
  // returned.
  EXPECT_EQ(tree.files, Names{"A.BAS"});
  EXPECT_EQ(tree.problems,
            Names{dir.path() + "/src/locked: cannot read the folder: Permission denied"});
}

TEST(FindTreeSources, WorksOnMemoryFilesToo) {
  MemoryFileSystem files;
  for (const char* name : {"t/B.BAS", "t/a/C.bas", "t/a/D.TXT"}) files.files()[name] = "";
  // Folders must be added by name, since a file's path alone makes no directory here.
  files.AddDirectory("t");
  files.AddDirectory("t/a");
  EXPECT_EQ(FindTreeSources(files, "t", "").files, (Names{"B.BAS", "a/C.bas"}));
}

}  // namespace
}  // namespace verto::testing
