// The console as a shell tool: --quiet, --yes with the TO question, on a
// terminal lines in sequence with the count redrawn in place, and the
// terminal's modes as they were however the TO question ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "support/e2e.h"

extern char** environ;

namespace verto::testing {
namespace {

// True when the text holds ESC [ row ; column H, which places the cursor.
bool HasCursorPlacement(const std::string& text) {
  auto digits = [&text](size_t at) {
    size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end;
  };
  for (size_t at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
    size_t row = digits(at + 2);
    if (row == at + 2 || row >= text.size() || text[row] != ';') continue;
    size_t column = digits(row + 1);
    if (column != row + 1 && column < text.size() && text[column] == 'H') return true;
  }
  return false;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Quiet, OnlyErrorsWarningsAndAskedNotesAppear) {
  ScratchDir dir;
  dir.Write("P.BAS", "CLEAR , , 100\r\n'$INCLUDE: 'NONE.BI'\r\n");
  dir.Write("out/.keep", "");
  ProgramRun quiet = RunVerto(dir, {"-q", "P.BAS"});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "") << "no banner, progress or summary";
  EXPECT_TRUE(dir.Exists("P.VRT"));

  ProgramRun notes = RunVerto(dir, {"--quiet", "--notes", "--includes", "-y", "P.BAS", "TO", "out"});
  ASSERT_EQ(notes.status, 0) << notes.err;
  EXPECT_EQ(notes.out, "out/P.BAS:6: note: Added $STACK to set stack size.  You may "
                       "want to DELETE CLEAR. [P.BAS:1]\n");
  EXPECT_TRUE(Has(notes.err, "P.BAS:2: warning: include file NONE.BI not found")) << notes.err;

  ProgramRun failing = RunVerto(dir, {"-q", "NOPE.BAS"});
  EXPECT_EQ(failing.status, 2);
  EXPECT_EQ(failing.err, "Cannot find NOPE.BAS\n");
}

TEST(Yes, AnswersTheToQuestionWithoutAsking) {
  ScratchDir dir;
  dir.Write("P.BAS", "CLS 1\r\n");
  dir.Write("out/.keep", "");
  // From a script with nothing on standard input the question refuses.
  ProgramRun asked = RunVerto(dir, {"P.BAS", "TO", "out"});
  EXPECT_EQ(asked.status, 2);
  EXPECT_TRUE(Has(asked.out, "already exists.  Use it?")) << asked.out;
  EXPECT_FALSE(dir.Exists("out/P.BAS"));

  ProgramRun yes = RunVerto(dir, {"P.BAS", "TO", "out", "--yes"});
  EXPECT_EQ(yes.status, 0) << yes.err;
  EXPECT_FALSE(Has(yes.out, "already exists")) << yes.out;
  EXPECT_TRUE(dir.Exists("out/P.BAS"));
}

// The built verto with `args`, and the environment of a user's terminal,
// in the arrays that exec and spawn take.
class VertoCommand {
 public:
  explicit VertoCommand(const std::vector<std::string>& args)
      : args_{VertoProgram()},
        env_{"VERTO=" + TestHome(), "TERM=xterm", "PATH=/usr/bin:/bin"} {
    args_.insert(args_.end(), args.begin(), args.end());
    for (auto& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    for (auto& e : env_) envp_.push_back(e.data());
    envp_.push_back(nullptr);
  }
  const char* program() const { return args_[0].c_str(); }
  char* const* argv() { return argv_.data(); }
  char* const* env() { return envp_.data(); }

 private:
  std::vector<std::string> args_;
  std::vector<std::string> env_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

// Runs verto with standard output and error on a pseudo-terminal and
// returns everything it wrote there.
std::string RunOnTerminal(const ScratchDir& dir, const std::vector<std::string>& args) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "<no pty>";
  std::string slave = ptsname(master);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, slave.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  VertoCommand command(args);
  pid_t pid;
  int rc = posix_spawn(&pid, command.program(), &actions, nullptr, command.argv(), command.env());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return "<no spawn>";
  std::string text;
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 10000) <= 0) break;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // the terminal closes once verto has ended
    text.append(buffer, static_cast<size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return text;
}

TEST(Terminal, LinesComeInSequenceAndTheCountIsRedrawnInPlace) {
  ScratchDir dir;
  std::string source;
  for (int i = 0; i < 3000; ++i) source += "X = " + std::to_string(i) + ": CLEAR , , 10\r\n";
  dir.Write("P.BAS", source);
  std::string shown = RunOnTerminal(dir, {"P.BAS"});
  ASSERT_TRUE(Has(shown, "VERTO Version 2")) << shown;
  // No screen clearing, no cursor placed at a row, no cursor hidden.
  EXPECT_FALSE(Has(shown, "\x1b[2J"));
  EXPECT_FALSE(Has(shown, "\x1b[H"));
  EXPECT_FALSE(HasCursorPlacement(shown));
  EXPECT_FALSE(Has(shown, "\x1b[?25l"));
  // The count is redrawn on its own line and its final value shown.
  EXPECT_TRUE(Has(shown, "Converting P.BAS to P.VRT\r\nConverting Line")) << shown.substr(0, 400);
  EXPECT_TRUE(Has(shown, "\rConverting Line 3000 \r\nTimed used = ")) << shown.substr(0, 400);
  EXPECT_TRUE(Has(shown, "3000 source lines converted; 3000 output lines need your attention"));
}

// verto on a terminal of its own (standard input, output and error, its
// controlling terminal), as a shell starts it.
class TerminalProcess {
 public:
  TerminalProcess(const ScratchDir& dir, const std::vector<std::string>& args) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    VertoCommand command(args);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave_) != 0 || chdir(dir.path().c_str()) != 0) _exit(127);
      // The signals as a user's shell leaves them, whatever the test runner
      // did.
      for (int number : {SIGINT, SIGTERM, SIGHUP, SIGTTOU}) signal(number, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execve(command.program(), command.argv(), command.env());
      _exit(127);
    }
  }
  ~TerminalProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  bool Started() const { return pid_ > 0; }
  // The terminal's modes now.
  termios Modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
  }
  // Reads what it shows until `part` appears or 10 s pass; true when it
  // did.
  bool WaitFor(const std::string& part) {
    return DrainUntil([&] { return Has(shown_, part); }, 100);
  }
  // Waits until the terminal no longer echoes: the question is reading.
  bool WaitForNoEcho() {
    return DrainUntil([&] { return (Modes().c_lflag & ECHO) == 0; }, 1);
  }
  // Types `keys` on the terminal.
  void Type(const std::string& keys) const {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      ADD_FAILURE() << "cannot type";
    }
  }
  void Signal(int number) const { kill(pid_, number); }
  // Waits for its end: the exit status, or -1 when a signal ended it.
  int Wait() {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -2;
      Drain(10);
    }
    ended_ = true;
    Drain(0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& shown() const { return shown_; }

 private:
  // Reads what it shows, polling `milliseconds` at a time, until `done`
  // holds or 10 s pass; true when it held.
  template <typename Done>
  bool DrainUntil(Done done, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) Drain(milliseconds);
    return done();
  }
  void Drain(int milliseconds) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, milliseconds) <= 0) return;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) shown_.append(buffer, static_cast<size_t>(n));
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string shown_;
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(Terminal, EveryWayOutOfTheToQuestionLeavesTheModesAsTheyWere) {
  const struct {
    const char* way;
    std::string keys;  // typed at the question
    int signal;        // or sent to verto
    int status;
  } cases[] = {
      {"N", "n", 0, 2},
      {"Enter", "\r", 0, 0},
      {"Ctrl-D", "\x04", 0, 2},
      {"Ctrl-C", "\x03", 0, 130},
      {"SIGINT", "", SIGINT, 130},
      {"SIGTERM", "", SIGTERM, 143},
      {"SIGHUP", "", SIGHUP, 129},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    ScratchDir dir;
    dir.Write("P.BAS", "CLS 1\r\n");
    dir.Write("out/.keep", "");
    TerminalProcess verto(dir, {"P.BAS", "TO", "out"});
    ASSERT_TRUE(verto.Started());
    const termios before = verto.Modes();
    ASSERT_NE(before.c_lflag & ECHO, 0u);
    ASSERT_NE(before.c_lflag & ICANON, 0u);
    ASSERT_TRUE(verto.WaitFor("already exists.  Use it?")) << verto.shown();
    ASSERT_TRUE(verto.WaitForNoEcho()) << "the question changes the modes while it reads";
    if (c.signal != 0) {
      verto.Signal(c.signal);
    } else {
      verto.Type(c.keys);
    }
    EXPECT_EQ(verto.Wait(), c.status) << verto.shown();
    EXPECT_TRUE(SameModes(verto.Modes(), before));
    EXPECT_EQ(dir.Exists("out/P.BAS"), c.status == 0);
  }
}

}  // namespace
}  // namespace verto::testing
