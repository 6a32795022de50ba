/*
 * Starts the built program as a child process and gathers its exit status, signal and output.
 * RunVertoIn spawns it and waits for its end; VertoProcess forks instead, so that it can reset
 * signals and set a file size limit, and leaves the child running under the test's control. Both
 * take their argument and environment arrays from ChildCommand and send the child's output to
 * files in a private ScratchDir, which Finished reads after the child has been waited for. The
 * other helpers locate test data, list folders and split text.
 */
#include "support/e2e.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace verto::testing {

namespace fs = std::filesystem;

namespace {

// The words and the environment of a verto child (the caller's, with VERTO
// set to `home` or left out), held while the child is started.
struct ChildCommand {
  // Both string vectors are complete before a pointer into them is taken, since a later push_back
  // could move the strings. The pointer arrays end in null, as exec requires.
  ChildCommand(const std::vector<std::string>& args, const std::optional<std::string>& home) {
    words.push_back(VERTO_BINARY);
    words.insert(words.end(), args.begin(), args.end());
    for (char** e = environ; *e != nullptr; ++e) {
      // The caller's own VERTO is dropped even when `home` is given, so the child never sees two.
      // The match includes the equals sign, so a variable such as VERTO_X passes through.
      if (std::string(*e).rfind("VERTO=", 0) != 0) environment.push_back(*e);
    }
    if (home) environment.push_back("VERTO=" + *home);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  // A copy would hold pointers into the strings of the original.
  ChildCommand(const ChildCommand&) = delete;
  ChildCommand& operator=(const ChildCommand&) = delete;

  std::vector<std::string> words, environment;
  std::vector<char*> argv, envp;
};

// What a child that ended with `waitStatus` did, its output and errors read
// from `io`.
ProgramRun Finished(int waitStatus, const ScratchDir& io) {
  ProgramRun run;
  // A child ended by SIGKILL gives status -1 and signal 9; one that exits with 3 gives status 3
  // and signal 0.
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  run.signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
  run.out = io.Read("stdout");
  run.err = io.Read("stderr");
  return run;
}

}  // namespace

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "verto-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so `pattern` holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // A test may have taken rights away from the directory; the owner's are put back first, or its
  // entries could not be removed. Errors go to `ec` because a destructor must not throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are written out before a
  // child is started.
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string ScratchDir::Read(const std::string& name) const { return ReadFileBytes(fs::path(path_) / name); }

bool ScratchDir::Exists(const std::string& name) const { return fs::exists(fs::path(path_) / name); }

std::vector<std::string> ScratchDir::Entries() const { return SortedEntries(path_); }

std::string VertoProgram() { return VERTO_BINARY; }

std::string TestHome() { return std::string(VERTO_SOURCE_DIR) + "/tests/home"; }

std::string Fixture(const std::string& name) {
  const fs::path path = fs::path(VERTO_SOURCE_DIR) / "tests/fixtures" / name;
  // Checked first because ReadFileBytes gives "" for a missing file, which a test could take for
  // an empty fixture.
  if (!std::ifstream(path, std::ios::binary)) throw std::runtime_error("no fixture " + name);
  return ReadFileBytes(path);
}

std::vector<std::string> SortedEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsWorkFileName(std::string_view name) {
  return name.size() == 8 && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A last piece without CR LF is kept but marked, so a comparison with the expected lines fails
// visibly: "a\r\nb" gives "a" and "<no CR LF>b". Empty text gives no lines.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF>" + text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}


ProgramRun RunVerto(const ScratchDir& dir, const std::vector<std::string>& args,
                    const std::string& input, bool setHome) {
  return RunVertoIn(dir.path(), args, input,
                    setHome ? std::optional<std::string>(TestHome()) : std::nullopt);
}

ProgramRun RunVertoIn(const std::string& directory, const std::vector<std::string>& args,
                      const std::string& input, const std::optional<std::string>& home) {
  // Kept apart from `directory`, so the captured streams do not turn up among the entries a test
  // lists.
  ScratchDir io;
  io.Write("stdin", input);
  std::string in = io.path() + "/stdin", out = io.path() + "/stdout", err = io.path() + "/stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added, so the three streams are opened before the
  // directory changes.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  ChildCommand command(args, home);
  pid_t pid;
  int rc = posix_spawn(&pid, command.words[0].c_str(), &actions, nullptr, command.argv.data(),
                       command.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // A failed start shows as status -1 with signal 0, which differs from a child ended by a signal.
  if (rc != 0) return ProgramRun{};
  int status = 0;
  waitpid(pid, &status, 0);
  return Finished(status, io);
}

VertoProcess::VertoProcess(const std::string& directory, const std::vector<std::string>& args,
                           long fileSizeLimit) {
  // Everything the child needs is made before the fork: after it, the child
  // only calls what is safe there.
  ChildCommand command(args, TestHome());
  std::string out = io_.path() + "/stdout", err = io_.path() + "/stderr";
  pid_ = fork();
  // The parent leaves here. If the fork failed, `pid_` is -1 and the other methods act as if there
  // were no process.
  if (pid_ != 0) return;
  int in = open("/dev/null", O_RDONLY);
  int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit skips the exit handlers and stream buffers inherited from the test runner. The codes
  // 120, 121 and 122 show which step failed: streams or directory, limit, or execve.
  if (in < 0 || outFd < 0 || errFd < 0 || chdir(directory.c_str()) != 0) _exit(120);
  dup2(in, 0);
  dup2(outFd, 1);
  dup2(errFd, 2);
  // The signals as a user's shell leaves them, whatever the test runner did.
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) signal(number, SIG_DFL);
  // The signal mask survives execve, so signals blocked in the test runner would stay blocked in
  // the program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Zero is a real limit; only a negative value means none. The limit also covers standard output
  // and error, since both are files.
  if (fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
  }
  execve(command.words[0].c_str(), command.argv.data(), command.envp.data());
  _exit(122);
}

VertoProcess::~VertoProcess() {
  // Running also collects a child that has already ended, so the kill goes only to one still
  // there. Wait then leaves no zombie, and `io_` is removed after the child is gone.
  if (pid_ > 0 && Running()) {
    kill(pid_, SIGKILL);
    Wait();
  }
}

void VertoProcess::Signal(int number) const {
  if (pid_ > 0) kill(pid_, number);
}

bool VertoProcess::Stop() {
  if (!Running()) return false;
  kill(pid_, SIGSTOP);
  int status = 0;
  // Waits until the stop has taken effect. The child may end first; its status is then kept for
  // Wait, since a process can be collected only once. The local `status` keeps a mere stop out of
  // `waitStatus_`.
  while (waitpid(pid_, &status, WUNTRACED) < 0) {
    if (errno != EINTR) return false;
  }
  if (WIFSTOPPED(status)) return true;
  waitStatus_ = status;
  ended_ = true;
  return false;
}

bool VertoProcess::Running() {
  if (ended_ || pid_ <= 0) return false;
  // With WNOHANG the call returns 0 while the child runs. Its pid comes back once, at the end, so
  // `ended_` has to remember it.
  if (waitpid(pid_, &waitStatus_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

// Can be called again after the end: the stored status is used and the output files are read anew.
ProgramRun VertoProcess::Wait() {
  if (pid_ <= 0) return ProgramRun{};
  if (!ended_) {
    while (waitpid(pid_, &waitStatus_, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
  }
  return Finished(waitStatus_, io_);
}

}  // namespace verto::testing
