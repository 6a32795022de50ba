// A run stopped from outside, as real processes: SIGINT, SIGTERM and SIGHUP
// while a big source is converted, while its output is written and after an
// output is done, and the file-size limit. Afterwards the source, the old
// outputs and the folders are as they were, byte for byte, or hold only
// whole new outputs. And the registry the handlers work from.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/interrupts.h"
#include "support/e2e.h"

namespace verto::testing {
namespace {

namespace fs = std::filesystem;

const std::string kOldOutput = "old output\r\n";

// About 19 MB of source: a conversion long enough to be caught at any
// moment, with a 26 MB output that takes a while to write.
std::string BigSource() {
  std::string text;
  for (int i = 0; i < 600000; ++i) text += "X = " + std::to_string(i) + ": CLS 1: PRINT count\r\n";
  return text;
}

const std::string& Big() {
  static const std::string text = BigSource();
  return text;
}

// The temporary files in `folder` and how many hold bytes yet.
struct Temporaries {
  int count = 0;
  int written = 0;
};
Temporaries TemporariesIn(const std::string& folder) {
  Temporaries found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!IsWorkFileName(entry.path().filename().string())) continue;
    ++found.count;
    if (fs::file_size(entry.path(), ec) > 0 && !ec) ++found.written;
  }
  return found;
}

// Stops the process at the moment `reached` first holds, checked again once
// it stands still; false when it ended before.
bool StopAt(VertoProcess& process, const std::function<bool()>& reached) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (process.Running() && std::chrono::steady_clock::now() < deadline) {
    if (reached()) {
      if (!process.Stop()) return false;
      if (reached()) return true;
      process.Signal(SIGCONT);
    }
    usleep(100);
  }
  return false;
}

// Sends `number` to a stopped process and lets it go on to receive it.
ProgramRun Interrupt(VertoProcess& process, int number) {
  process.Signal(number);
  process.Signal(SIGCONT);
  return process.Wait();
}

// The output with its date line (its second) masked.
std::string Undated(std::string text) {
  size_t first = text.find("\r\n");
  if (first != std::string::npos && text.size() > first + 20) text.replace(first + 2, 18, "'<date>");
  return text;
}

// Runs verto on `args` in a fresh folder made by `setup` and stops it at the
// moment `reached` (given the folder) holds, trying a few times when the
// moment passed before the process could be stopped; then sends `number`.
ProgramRun InterruptAt(const std::function<void(ScratchDir&)>& setup,
                       const std::vector<std::string>& args,
                       const std::function<bool(const ScratchDir&)>& reached, int number,
                       std::unique_ptr<ScratchDir>& dir) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    dir = std::make_unique<ScratchDir>();
    setup(*dir);
    VertoProcess process(dir->path(), args);
    if (StopAt(process, [&] { return reached(*dir); })) return Interrupt(process, number);
    process.Wait();
  }
  ADD_FAILURE() << "the moment was never caught";
  return {};
}

void OneBigSource(ScratchDir& dir) {
  dir.Write("BIG.BAS", Big());
  dir.Write("BIG.VRT", kOldOutput);
}

TEST(Interrupts, EachSignalWhileConvertingRemovesTheWorkFileAndKeepsTheOldOutput) {
  const struct {
    int number;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.number));
    std::unique_ptr<ScratchDir> dir;
    ProgramRun run = InterruptAt(
        OneBigSource, {"BIG.BAS"},
        [](const ScratchDir& d) { return TemporariesIn(d.path()).written; }, c.number, dir);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.err, "verto: interrupted; BIG.VRT was not written\n");
    EXPECT_EQ(dir->Entries(), (std::vector<std::string>{"BIG.BAS", "BIG.VRT"}));
    EXPECT_EQ(dir->Read("BIG.VRT"), kOldOutput);
    EXPECT_TRUE(dir->Read("BIG.BAS") == Big()) << "the source is as it was";
  }
}

TEST(Interrupts, WhileTheOutputIsWrittenItsTemporaryFileGoesAndTheOldOutputStays) {
  // Two temporary files with bytes: the work file, and the output's, made
  // at the start, being written from memory and the work file.
  std::unique_ptr<ScratchDir> dir;
  ProgramRun run = InterruptAt(
      OneBigSource, {"BIG.BAS"},
      [](const ScratchDir& d) {
        Temporaries found = TemporariesIn(d.path());
        return found.count == 2 && found.written == 2;
      },
      SIGINT, dir);
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(run.err, "verto: interrupted; BIG.VRT was not written\n");
  EXPECT_EQ(dir->Entries(), (std::vector<std::string>{"BIG.BAS", "BIG.VRT"}));
  EXPECT_EQ(dir->Read("BIG.VRT"), kOldOutput);
  EXPECT_TRUE(dir->Read("BIG.BAS") == Big());
}

TEST(Interrupts, OutputsAlreadyWrittenStayWholeAndTheOneBeingWrittenIsNamed) {
  const std::string small = "CLS 1\r\nPRINT count\r\n";
  ScratchDir alone;
  alone.Write("A.BAS", small);
  ASSERT_EQ(RunVerto(alone, {"A.BAS"}).status, 0);
  const std::string expected = Undated(alone.Read("A.VRT"));
  std::unique_ptr<ScratchDir> dir;
  ProgramRun run = InterruptAt(
      [&](ScratchDir& d) {
        d.Write("A.BAS", small);
        d.Write("A.VRT", kOldOutput);
        OneBigSource(d);
      },
      {"A.BAS", "BIG.BAS"},
      [](const ScratchDir& d) {
        return d.Read("A.VRT") != kOldOutput && TemporariesIn(d.path()).written;
      },
      SIGTERM, dir);
  EXPECT_EQ(run.status, 143) << run.err;
  EXPECT_EQ(run.err, "verto: interrupted; BIG.VRT was not written\n");
  EXPECT_EQ(dir->Entries(), (std::vector<std::string>{"A.BAS", "A.VRT", "BIG.BAS", "BIG.VRT"}));
  EXPECT_EQ(Undated(dir->Read("A.VRT")), expected) << "the first output is whole";
  EXPECT_EQ(dir->Read("BIG.VRT"), kOldOutput);
  EXPECT_EQ(dir->Read("A.BAS"), small);
  EXPECT_TRUE(dir->Read("BIG.BAS") == Big());
}

TEST(Interrupts, DuringAnIncludeNeitherFileIsWrittenAndTheSourcesOutputIsNamed) {
  const std::string main = "CLS 1\r\n'$INCLUDE: 'BIG.BI'\r\nPRINT count\r\n";
  std::unique_ptr<ScratchDir> dir;
  ProgramRun run = InterruptAt(
      [&](ScratchDir& d) {
        d.Write("src/MAIN.BAS", main);
        d.Write("src/BIG.BI", Big());
        d.Write("out/MAIN.BAS", kOldOutput);
        d.Write("out/BIG.BI", kOldOutput);
      },
      {"--includes", "-y", "src/MAIN.BAS", "TO", "out"},
      [](const ScratchDir& d) {
        Temporaries found = TemporariesIn(d.path() + "/out");
        // The outputs' temporary files of both, and the include's work file.
        return found.count == 3 && found.written == 1;
      },
      SIGHUP, dir);
  EXPECT_EQ(run.status, 129) << run.err;
  EXPECT_EQ(run.err, "verto: interrupted; " + fs::canonical(dir->path()).string() +
                         "/out/MAIN.BAS was not written\n");
  EXPECT_EQ(dir->Entries(), (std::vector<std::string>{"out", "src"}));
  EXPECT_EQ(SortedEntries(dir->path() + "/out"), (std::vector<std::string>{"BIG.BI", "MAIN.BAS"}));
  EXPECT_EQ(dir->Read("out/MAIN.BAS"), kOldOutput);
  EXPECT_EQ(dir->Read("out/BIG.BI"), kOldOutput);
  EXPECT_EQ(dir->Read("src/MAIN.BAS"), main);
}

// The file-size limit is a write error like a full disk: the run fails
// cleanly, naming the output, and no signal ends it.
TEST(FileSizeLimit, FailsTheRunCleanlyWhereverTheLimitIsMet) {
  // A small output is held in memory until it is written; a big one's
  // lines past the memory budget go to the work file.
  std::string small;
  for (int i = 0; i < 40000; ++i) small += "X = " + std::to_string(i) + ": CLS 1\r\n";
  const auto outputSize = [](const std::string& source) {
    ScratchDir unlimited;
    unlimited.Write("P.BAS", source);
    EXPECT_EQ(RunVerto(unlimited, {"P.BAS"}).status, 0);
    return static_cast<long>(unlimited.Read("P.VRT").size());
  };
  const struct {
    const char* moment;
    const std::string& source;
    long limit;
    std::string message;
  } cases[] = {
      // The work file meets the limit while the source is converted.
      {"converting", Big(), 64 << 10, "cannot write the work file for P.VRT: File too large"},
      // The lines fit in memory; the output, with its head, does not.
      {"writing the output", small, outputSize(small) - 1,
       "cannot write the output file P.VRT: File too large"},
      // The work file fits; the output does not, copied from it.
      {"copying the work file", Big(), outputSize(Big()) - 1,
       "cannot write the output file P.VRT: File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    ScratchDir dir;
    dir.Write("P.BAS", c.source);
    dir.Write("P.VRT", kOldOutput);
    VertoProcess process(dir.path(), {"P.BAS"}, c.limit);
    ProgramRun run = process.Wait();
    EXPECT_EQ(run.signal, 0) << "SIGXFSZ did not end it";
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Error = 61 "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No output file was written.\n"), std::string::npos) << run.err;
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"P.BAS", "P.VRT"}));
    EXPECT_EQ(dir.Read("P.VRT"), kOldOutput);
    EXPECT_TRUE(dir.Read("P.BAS") == c.source);
  }
}

// Where an open file cannot be removed (Windows), the handler closes the
// descriptors attached to each registered file before it removes it; a
// dropped file, a detached descriptor and one of a file never registered
// are left alone.
TEST(InterruptRegistry, TheHandlerClosesTheAttachedDescriptorsOfTheRegisteredFilesOnly) {
  ASSERT_TRUE(AddInterruptCleanup("/x/WORK", "P.VRT"));
  ASSERT_TRUE(AddInterruptCleanup("/x/TEMP", "P.VRT"));
  ASSERT_TRUE(AddInterruptCleanup("/x/GONE", "Q.VRT"));
  AttachInterruptDescriptor("/x/WORK", 41);
  AttachInterruptDescriptor("/x/TEMP", 42);
  AttachInterruptDescriptor("/x/TEMP", 43);
  AttachInterruptDescriptor("/x/GONE", 44);
  AttachInterruptDescriptor("/x/OTHER", 45);
  DetachInterruptDescriptor(43);
  DropInterruptCleanup("/x/GONE");
  EXPECT_TRUE(IsInterruptDescriptor(41));
  EXPECT_TRUE(IsInterruptDescriptor(42));
  for (int fd : {43, 44, 45}) EXPECT_FALSE(IsInterruptDescriptor(fd)) << fd;

  static std::vector<std::string> removed;
  static std::vector<int> closed;
  const char* output = RemoveRegisteredFiles([](const char* path) { removed.push_back(path); },
                                             [](int fd) { closed.push_back(fd); });
  EXPECT_STREQ(output, "P.VRT");
  DropInterruptCleanup("/x/WORK");
  DropInterruptCleanup("/x/TEMP");
  std::sort(removed.begin(), removed.end());
  std::sort(closed.begin(), closed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"/x/TEMP", "/x/WORK"}));
  EXPECT_EQ(closed, (std::vector<int>{41, 42}));
}

}  // namespace
}  // namespace verto::testing
