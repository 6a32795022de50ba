// Rename and CreateTemporary, the same on disk and in memory.
#include "platform/file_system.h"
#include "support/memory_file_system.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "support/e2e.h"

namespace verto::testing {
namespace {

// WriteLine ends the line with CR LF, so a file made from "new" reads back as "new\r\n". A failed
// ASSERT leaves only this helper: the failure is recorded, but the calling test goes on.
void Put(FileSystem& files, const std::string& path, const std::string& line) {
  auto writer = files.OpenForWriting(path, WriteMode::kCreate);
  ASSERT_TRUE(writer);
  writer->WriteLine(line);
  ASSERT_TRUE(writer->Close());
}

// Runs `test` on a disk file system in a scratch folder and on a memory
// one, with the folder that paths are made in.
void OnEachFileSystem(const std::function<void(FileSystem&, const std::string&)>& test) {
  {
    // The same checks run twice, so the trace tells which file system a failure came from. It ends
    // with its block.
    SCOPED_TRACE("disk");
    ScratchDir dir;
    std::filesystem::create_directory(dir.path() + "/sub");
    DiskFileSystem files;
    // The prefix already ends in a slash, so tests join it to a bare name with "+".
    test(files, dir.path() + "/");
  }
  {
    SCOPED_TRACE("memory");
    MemoryFileSystem files;
    files.AddDirectory("sub");
    test(files, "");
  }
}

TEST(FileSystems, RenameReplacesTheTargetOrLeavesBothAsTheyWere) {
  OnEachFileSystem([](FileSystem& files, const std::string& at) {
    Put(files, at + "NEW", "new");
    Put(files, at + "OLD", "old");
    EXPECT_TRUE(files.Rename(at + "NEW", at + "OLD"));
    EXPECT_EQ(FileBytes(files, at + "OLD"), "new\r\n");
    EXPECT_FALSE(files.IsFile(at + "NEW"));

    // A missing source has to fail before the target is touched. The error is read right after the
    // call, before FileBytes uses the file system again.
    EXPECT_FALSE(files.Rename(at + "MISSING", at + "OLD"));
    EXPECT_EQ(files.LastError(), ENOENT);
    EXPECT_EQ(FileBytes(files, at + "OLD"), "new\r\n");

    // The memory version must report the same EISDIR that the disk gives for a file renamed onto a
    // folder.
    EXPECT_FALSE(files.Rename(at + "OLD", at + "sub")) << "a folder is not replaced";
    EXPECT_EQ(files.LastError(), EISDIR);
    EXPECT_EQ(FileBytes(files, at + "OLD"), "new\r\n");
    EXPECT_TRUE(files.IsDirectory(at + "sub"));
  });
}

TEST(FileSystems, CreateTemporaryTakesOnlyAFreeName) {
  OnEachFileSystem([](FileSystem& files, const std::string& at) {
    Put(files, at + "TAKEN", "someone's");
    // An existing file is refused with a null writer and is neither emptied nor opened, so its
    // owner's content survives.
    EXPECT_EQ(files.CreateTemporary(at + "TAKEN", at + "OUT"), nullptr);
    EXPECT_EQ(files.LastError(), EEXIST);
    EXPECT_EQ(FileBytes(files, at + "TAKEN"), "someone's\r\n");

    // The second argument names the file that the temporary one is to become. OUT does not exist
    // yet, and neither this call nor the later Rename needs it to.
    auto writer = files.CreateTemporary(at + "FREE", at + "OUT");
    ASSERT_TRUE(writer);
    writer->WriteLine("lines");
    ASSERT_TRUE(writer->Close());
    EXPECT_EQ(FileBytes(files, at + "FREE"), "lines\r\n");
    EXPECT_TRUE(files.Rename(at + "FREE", at + "OUT"));
    EXPECT_EQ(FileBytes(files, at + "OUT"), "lines\r\n");
  });
}

// Bytes of every value, Ctrl-Z and line ends among them, over several
// read buffers.
std::string VariedBytes(size_t size) {
  std::string bytes(size, '\0');
  // 7919 is odd, so 256 bytes in a row within a 4096-byte block hold every value once. The i /
  // 4096 term shifts each block by one (byte 0 is 0, byte 4096 is 1); without it all blocks would
  // be equal and a block copied twice would go unnoticed.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 4096) % 256);
  return bytes;
}

TEST(FileSystems, AppendFileToCopiesTheWholeFileAfterWhatIsWritten) {
  OnEachFileSystem([](FileSystem& files, const std::string& at) {
    // The 11 extra bytes keep the size off any round buffer length, so the copy has to handle a
    // short last piece.
    const std::string body = VariedBytes((3u << 20) + 11);
    {
      auto writer = files.OpenForWriting(at + "BODY", WriteMode::kCreate);
      ASSERT_TRUE(writer);
      writer->WriteRaw(body);
      ASSERT_TRUE(writer->Close());
    }
    Put(files, at + "EMPTY", "");
    auto writer = files.OpenForWriting(at + "OUT", WriteMode::kCreate);
    ASSERT_TRUE(writer);
    writer->WriteLine("head");
    EXPECT_TRUE(files.AppendFileTo(at + "BODY", *writer));
    writer->WriteLine("middle");
    EXPECT_TRUE(files.AppendFileTo(at + "EMPTY", *writer));
    // The failure belongs to the file system's LastError, not to the writer, which stays usable:
    // "tail" is still written after it.
    EXPECT_FALSE(files.AppendFileTo(at + "MISSING", *writer));
    EXPECT_EQ(files.LastError(), ENOENT);
    EXPECT_EQ(writer->error(), 0) << "a file that cannot be read is no failed write";
    writer->WriteLine("tail");
    ASSERT_TRUE(writer->Close());
    // WriteRaw adds no line end, so "middle" follows the body directly. The bare "\r\n" before
    // "tail" is what EMPTY holds, and MISSING adds nothing. Comparing inside EXPECT_TRUE keeps a
    // mismatch from printing megabytes.
    EXPECT_TRUE(FileBytes(files, at + "OUT") == "head\r\n" + body + "middle\r\n\r\ntail\r\n");
    EXPECT_TRUE(FileBytes(files, at + "BODY") == body) << "the copied file stays as it was";
  });
}

// Where the system cannot copy between the two files (a device, a pipe),
// the bytes are read and written: every byte arrives, and a failed write
// is the writer's error.
TEST(DiskFileSystem, AppendFileToCopiesByHandWhereTheSystemCannot) {
  ScratchDir dir;
  DiskFileSystem files;
  const std::string body = VariedBytes((2u << 20) + 3);
  {
    auto writer = files.OpenForWriting(dir.path() + "/BODY", WriteMode::kCreate);
    ASSERT_TRUE(writer);
    writer->WriteRaw(body);
    ASSERT_TRUE(writer->Close());
  }
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string received;
  // The reader must run before the append starts: a pipe holds far less than the 2 MB body, so a
  // writer with nobody reading would block for good.
  std::thread reader([&] {
    char buffer[1 << 16];
    // read returns 0 only once the write end is closed, so this loop, and with it the join below,
    // depends on the writer's Close.
    for (long n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    close(ends[0]);
  });
  {
    TextWriter writer(ends[1]);
    writer.WriteLine("head");
    EXPECT_TRUE(files.AppendFileTo(dir.path() + "/BODY", writer));
    EXPECT_TRUE(writer.Close());
  }
  // The thread fills `received` without a lock, so it may be looked at only after the join.
  reader.join();
  EXPECT_TRUE(received == "head\r\n" + body);

  // Writes to this device fail with ENOSPC, which gives a failed write without filling a disk.
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  TextWriter writer(full);
  EXPECT_FALSE(files.AppendFileTo(dir.path() + "/BODY", writer));
  EXPECT_EQ(writer.error(), ENOSPC);
}

TEST(DiskFileSystem, RenameLeavesAReadOnlyTargetAlone) {
  // Permission bits do not hold root back, so the refusal could not be seen.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  ScratchDir dir;
  DiskFileSystem files;
  Put(files, dir.path() + "/NEW", "new");
  Put(files, dir.path() + "/P.VRT", "kept");
  // A plain POSIX rename asks for write permission on the folder, not on the target, and would
  // replace this file. Rename therefore has to refuse a read-only target itself.
  std::filesystem::permissions(dir.path() + "/P.VRT", std::filesystem::perms::owner_read);
  EXPECT_FALSE(files.Rename(dir.path() + "/NEW", dir.path() + "/P.VRT"));
  EXPECT_EQ(files.LastError(), EACCES);
  EXPECT_EQ(FileBytes(files, dir.path() + "/P.VRT"), "kept\r\n");
  EXPECT_EQ(FileBytes(files, dir.path() + "/NEW"), "new\r\n");
}

TEST(MemoryFileSystem, KeepsEachTemporaryFileUntilItIsRemovedOrRenamed) {
  MemoryFileSystem files;
  // The returned writers are dropped at once without Close, and both names must stay listed all
  // the same.
  ASSERT_TRUE(files.CreateTemporary("WORK", "P.VRT"));
  ASSERT_TRUE(files.CreateTemporary("TEMP", "P.VRT"));
  // Each entry maps a temporary name to the target it was made for.
  EXPECT_EQ(files.temporaries(),
            (std::map<std::string, std::string>{{"TEMP", "P.VRT"}, {"WORK", "P.VRT"}}));
  files.Remove("WORK");
  // Renaming takes the entry off the list just as removing does, but leaves an ordinary file under
  // the target's name.
  files.Rename("TEMP", "P.VRT");
  EXPECT_TRUE(files.temporaries().empty());
  EXPECT_TRUE(files.IsFile("P.VRT"));
}

}  // namespace
}  // namespace verto::testing
