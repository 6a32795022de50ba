// The console as a shell tool: --quiet, --yes with the TO question, and on
// a terminal lines in sequence with the count redrawn in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::vector<std::string> argv_text{VertoProgram()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text{"VERTO=" + TestHome(), "TERM=xterm", "PATH=/usr/bin:/bin"};
  std::vector<char*> env;
  for (auto& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, argv_text[0].c_str(), &actions, nullptr, argv.data(), env.data());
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

}  // namespace
}  // namespace verto::testing
