// Runs the built verto program in a fresh temporary directory, with VERTO
// pointing at the test home, and reads back what it wrote.
#ifndef VERTO_TESTS_SUPPORT_E2E_H_
#define VERTO_TESTS_SUPPORT_E2E_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verto::testing {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when a signal ended it
  int signal = 0;   // the signal that ended it, when one did
  std::string out;  // standard output
  std::string err;  // standard error
};

// A temporary directory that is removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file (bytes as given) below the directory.
  void Write(const std::string& name, const std::string& bytes) const;
  // Reads a file below the directory; "" when it is missing.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names of the entries of the directory, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

// Runs verto with `args` in `dir`, standard input from `input`.
ProgramRun RunVerto(const ScratchDir& dir, const std::vector<std::string>& args,
                    const std::string& input = "", bool setHome = true);
// The same in any directory, with VERTO set to `home` (unset when absent).
ProgramRun RunVertoIn(const std::string& directory, const std::vector<std::string>& args,
                      const std::string& input, const std::optional<std::string>& home);
// The built verto program started in `directory`, with VERTO set to the
// test home and standard input empty, running while the test watches it:
// to be stopped, signalled or waited for. With `fileSizeLimit` >= 0 it runs
// under that limit (RLIMIT_FSIZE, in bytes).
class VertoProcess {
 public:
  VertoProcess(const std::string& directory, const std::vector<std::string>& args,
               long fileSizeLimit = -1);
  // Kills it if it still runs.
  ~VertoProcess();
  VertoProcess(const VertoProcess&) = delete;
  VertoProcess& operator=(const VertoProcess&) = delete;
  // Sends it a signal.
  void Signal(int number) const;
  // Stops it where it is (SIGSTOP; SIGCONT goes on); false when it had
  // ended.
  bool Stop();
  // True while it has not ended.
  bool Running();
  // Waits for its end and gives what it printed.
  ProgramRun Wait();

 private:
  ScratchDir io_;
  int pid_ = -1;
  bool ended_ = false;
  int waitStatus_ = 0;
};

// The built verto program.
std::string VertoProgram();
// The test home (its own keyword tables) and a fixture file's bytes.
std::string TestHome();
std::string Fixture(const std::string& name);
// The names in `folder`, sorted.
std::vector<std::string> SortedEntries(const std::filesystem::path& folder);
// True for a name of the form of the work files: eight capital letters.
bool IsWorkFileName(std::string_view name);
// The bytes of the file at `path`; "" when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// Splits CR LF lines; the text must end with CR LF.
std::vector<std::string> CrLfLines(const std::string& text);

}  // namespace verto::testing

#endif  // VERTO_TESTS_SUPPORT_E2E_H_
