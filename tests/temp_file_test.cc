// UniqueFileName and TempFile: a temporary file beside its target, which
// takes the target's name when committed and is removed otherwise.
#include "run/temp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "support/e2e.h"
#include "support/memory_console.h"
#include "support/memory_file_system.h"

namespace verto::testing {
namespace {

// UniqueFileName: eight capitals, never a name in use.
class UniqueNames : public ::testing::Test {
 protected:
  MemoryFileSystem files_;
  MemoryConsole console_;
  // The fixed seed makes each run of a test draw the same names, and lets a test reseed with 7 to
  // replay its draws from the start.
  std::mt19937 random_{7};
};

TEST_F(UniqueNames, AreEightCapitalLettersDrawnAtRandom) {
  std::set<std::string> names;
  std::set<char> letters;
  // 500 names of eight letters are 4000 draws, about 154 for each letter, so a letter missing at
  // the end points to a wrong range, not to bad luck. No file is ever added here, so the names
  // differ by the draw alone.
  for (int i = 0; i < 500; ++i) {
    std::string name = UniqueFileName(files_, console_, random_, "");
    ASSERT_TRUE(IsWorkFileName(name)) << name;
    names.insert(name);
    letters.insert(name.begin(), name.end());
  }
  EXPECT_EQ(names.size(), 500u);
  EXPECT_EQ(letters.size(), 26u) << "every letter from A to Z can be drawn";
}

TEST_F(UniqueNames, NameOfAnExistingFileOrDirectoryIsDrawnAgain) {
  std::string first = UniqueFileName(files_, console_, random_, "");
  std::string second = UniqueFileName(files_, console_, random_, "");
  // Back to the fixture's seed: the next call meets `first` and `second` again, in that order. One
  // is now a file and the other a directory, so both kinds must count as taken before a third name
  // comes out.
  random_.seed(7);
  files_.files()[first] = "";
  files_.AddDirectory(second);
  std::string third = UniqueFileName(files_, console_, random_, "");
  EXPECT_TRUE(IsWorkFileName(third));
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_FALSE(files_.IsFile(third));
  // Drawing again is silent; a message is expected only when the tries run out.
  EXPECT_EQ(console_.err(), "");
}

// A directory in which every name is taken.
class EveryNameTaken : public MemoryFileSystem {
 public:
  // Counts each lookup, so the test can read the number of tries from `asked`.
  PathKind KindOf(const std::string&) override {
    ++asked;
    return PathKind::kFile;
  }
  long asked = 0;
};

TEST(UniqueFileName, GivesUpAfterOneHundredThousandTries) {
  EveryNameTaken files;
  MemoryConsole console;
  std::mt19937 random;
  EXPECT_EQ(UniqueFileName(files, console, random, ""), "");
  EXPECT_EQ(console.err(), "Can't Create Unique File Name !\n");
  EXPECT_EQ(console.out(), "");
  EXPECT_EQ(files.asked, 100000);
}

// The names of the files in a folder of either file system.
std::vector<std::string> Entries(FileSystem& files, const std::string& folder) {
  std::vector<std::string> names = files.ListDirectory(folder);
  // Drops only an entry that is exactly "sub", so that one expected list serves both file systems.
  names.erase(std::remove(names.begin(), names.end(), "sub"), names.end());
  return names;
}

// Runs `test` on a disk file system in a scratch folder and on a memory
// one, with the folder the target is written in.
void OnEachFileSystem(const std::function<void(FileSystem&, const std::string&)>& test) {
  {
    // The trace names the file system in a failure message. A failed ASSERT inside `test` returns
    // from that call only, so the memory run still follows a failed disk run.
    SCOPED_TRACE("disk");
    ScratchDir dir;
    DiskFileSystem files;
    test(files, dir.path());
  }
  {
    SCOPED_TRACE("memory");
    MemoryFileSystem files;
    files.AddDirectory("out");
    test(files, "out");
  }
}

TEST(TempFile, IsMadeBesideItsTargetAndTakesItsNameWhenCommitted) {
  OnEachFileSystem([](FileSystem& files, const std::string& folder) {
    MemoryConsole console;
    std::mt19937 random;
    const std::string target = folder + "/P.VRT";
    TempFile temporary;
    ASSERT_TRUE(temporary.Create(files, console, random, target));
    EXPECT_TRUE(temporary.made());
    // `rfind` with position 0 can match only at the start, so this is a test for the prefix. With
    // the folder "out", the next check then looks at what follows "out/", which must be a bare
    // work name with no further folder in it.
    EXPECT_EQ(temporary.path().rfind(folder + "/", 0), 0u) << temporary.path();
    EXPECT_TRUE(IsWorkFileName(temporary.path().substr(folder.size() + 1))) << temporary.path();
    temporary.writer().WriteLine("lines");
    // There is no Close before this: Commit itself has to bring the written line into the file, as
    // the bytes compared below show.
    ASSERT_TRUE(temporary.Commit());
    EXPECT_FALSE(temporary.made());
    EXPECT_EQ(Entries(files, folder), (std::vector<std::string>{"P.VRT"}));
    EXPECT_EQ(FileBytes(files, target), "lines\r\n");
  });
}

TEST(TempFile, IsRemovedWhenItIsNotCommitted) {
  OnEachFileSystem([](FileSystem& files, const std::string& folder) {
    MemoryConsole console;
    std::mt19937 random;
    const std::string target = folder + "/P.VRT";
    {
      // Left open.
      TempFile temporary;
      ASSERT_TRUE(temporary.Create(files, console, random, target));
      temporary.writer().WriteLine("lines");
    }
    {
      // Closed, then discarded by hand.
      TempFile temporary;
      ASSERT_TRUE(temporary.Create(files, console, random, target));
      ASSERT_TRUE(temporary.Close());
      temporary.Discard();
      EXPECT_FALSE(temporary.made());
    }
    // The exception is caught here so that the stack unwinds and the destructor of `temporary`
    // runs before the folder is looked at.
    try {
      // Left by an error.
      TempFile temporary;
      ASSERT_TRUE(temporary.Create(files, console, random, target));
      // One entry, the file just made, also shows that the two blocks above left nothing behind.
      ASSERT_EQ(Entries(files, folder).size(), 1u);
      throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(Entries(files, folder).empty());
    EXPECT_FALSE(files.IsFile(target));
  });
}

// Memory files on which the first temporary files cannot be made (another
// run took the name, or the folder is closed), and renames can be refused.
class RefusingFiles : public MemoryFileSystem {
 public:
  // Counts down with each refusal; at 0 creation goes to the base class again.
  int refusals = 0;
  int refusal = EEXIST;
  bool refuseRename = false;
  std::vector<std::string> asked;

  std::unique_ptr<TextWriter> CreateTemporary(const std::string& path,
                                              const std::string& output) override {
    // Noted before the refusal is decided, so refused and granted paths both count: 3 refusals and
    // a success give 4 entries.
    asked.push_back(path);
    if (refusals == 0) return MemoryFileSystem::CreateTemporary(path, output);
    --refusals;
    last_error_ = refusal;
    return nullptr;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    if (!refuseRename) return MemoryFileSystem::Rename(from, to);
    last_error_ = EACCES;
    return false;
  }
};

TEST(TempFile, DrawsAnotherNameOnlyWhenTheNameWasTaken) {
  const struct {
    int refusals;
    int refusal;
    bool made;
    size_t asked;
    int error;
  } cases[] = {
      {3, EEXIST, true, 4, 0},        // taken by another run meanwhile
      {100, EEXIST, false, 100, EEXIST},  // every try: no free name
      {1, EACCES, false, 1, EACCES},   // the folder refuses: no second try
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusals);
    RefusingFiles files;
    MemoryConsole console;
    std::mt19937 random;
    // With 100 refusals a 101st try would be granted and `made` would be true, so that case fixes
    // the limit at exactly 100 tries.
    files.refusals = c.refusals;
    files.refusal = c.refusal;
    TempFile temporary;
    EXPECT_EQ(temporary.Create(files, console, random, "P.VRT"), c.made);
    EXPECT_EQ(temporary.made(), c.made);
    EXPECT_EQ(files.asked.size(), c.asked);
    // A set drops duplicates, so equal sizes mean that no path was tried twice.
    EXPECT_EQ(std::set<std::string>(files.asked.begin(), files.asked.end()).size(), c.asked)
        << "a fresh name each time";
    // The error is asked for only after a failure; 0 merely fills the column for the case that
    // succeeds.
    EXPECT_EQ(temporary.made() ? 0 : temporary.error(), c.error);
  }
}

TEST(TempFile, ARefusedCommitLeavesTheTargetAndThenTheFileGoes) {
  RefusingFiles files;
  MemoryConsole console;
  std::mt19937 random;
  files.files()["P.VRT"] = "old\r\n";
  files.refuseRename = true;
  {
    TempFile temporary;
    ASSERT_TRUE(temporary.Create(files, console, random, "P.VRT"));
    temporary.writer().WriteLine("new");
    EXPECT_FALSE(temporary.Commit());
    EXPECT_EQ(temporary.error(), EACCES);
    // The object still owns its file after a failed Commit, which is why the end of this block can
    // remove it.
    EXPECT_TRUE(temporary.made());
    EXPECT_EQ(files.temporaries().size(), 1u);
  }
  EXPECT_TRUE(files.temporaries().empty());
  EXPECT_EQ(files.files().size(), 1u);
  EXPECT_EQ(files.files()["P.VRT"], "old\r\n");
}

// The files the interrupt handler would remove now.
std::vector<std::string> Registered() {
  // Static, so the lambda can reach it without a capture and still convert to a plain function
  // pointer. It keeps its contents between calls and must be cleared first.
  static std::vector<std::string> paths;
  paths.clear();
  // The callback only notes each path and deletes nothing, so a test can ask again and again while
  // the files stay on disk and registered.
  RemoveRegisteredFiles([](const char* path) { paths.push_back(path); });
  return paths;
}

TEST(TempFile, OnDiskAnInterruptRemovesItUntilItIsCommittedOrRemoved) {
  ScratchDir dir;
  DiskFileSystem files;
  MemoryConsole console;
  std::mt19937 random;
  // A path left registered by an earlier test would spoil the comparisons below.
  ASSERT_TRUE(Registered().empty());
  TempFile committed;
  TempFile discarded;
  ASSERT_TRUE(committed.Create(files, console, random, dir.path() + "/P.VRT"));
  ASSERT_TRUE(discarded.Create(files, console, random, dir.path() + "/Q.VRT"));
  std::vector<std::string> both = {committed.path(), discarded.path()};
  // Both lists are sorted, so the test doesn't depend on the order of registration.
  std::sort(both.begin(), both.end());
  std::vector<std::string> registered = Registered();
  std::sort(registered.begin(), registered.end());
  EXPECT_EQ(registered, both);
  // A copy taken while the file exists, to compare with after the other one is committed.
  const std::string kept = discarded.path();
  ASSERT_TRUE(committed.Commit());
  EXPECT_EQ(Registered(), (std::vector<std::string>{kept}));
  discarded.Discard();
  EXPECT_TRUE(Registered().empty());
  // P.VRT is there though no line was written to it; neither Q.VRT nor a work file remains.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"P.VRT"}));
}

}  // namespace
}  // namespace verto::testing
