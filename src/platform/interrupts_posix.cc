#include "platform/interrupts.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace verto {

namespace {

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Whether standard error is a terminal, set when the handlers are
// installed and read by the handler.
bool errorIsTerminal = false;

void Append(char* buffer, size_t& used, size_t room, const char* text) {
  for (size_t i = 0; text[i] != '\0' && used < room; ++i) buffer[used++] = text[i];
}

static_assert(sizeof(termios) <= kTerminalModesBytes);

// Only unlink, tcsetattr, write and _exit: the handler may have cut into
// anything.
extern "C" void OnInterrupt(int signal_number) {
  const char* output = RemoveRegisteredFiles([](const char* path) { unlink(path); });
  int terminal = -1;
  if (const void* modes = KeptTerminalModes(terminal)) {
    termios saved;
    std::memcpy(&saved, modes, sizeof saved);
    tcsetattr(terminal, TCSANOW, &saved);
  }
  char message[4096 + 64];  // the registry's longest output name, and the words
  size_t used = 0;
  const size_t room = sizeof message - 1;
  // On a terminal the line count may stand unfinished on its line.
  if (errorIsTerminal) Append(message, used, room, "\n");
  Append(message, used, room, "verto: interrupted");
  if (output != nullptr && output[0] != '\0') {
    Append(message, used, room, "; ");
    Append(message, used, room, output);
    Append(message, used, room, " was not written");
  }
  Append(message, used, room, "\n");
  for (size_t done = 0; done < used;) {
    ssize_t n = write(STDERR_FILENO, message + done, used - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  _exit(128 + signal_number);
}

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kInterruptSignals) sigaddset(&set, number);
  return set;
}

}  // namespace

void InstallInterruptHandlers() {
  errorIsTerminal = isatty(STDERR_FILENO) == 1;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  action.sa_mask = InterruptSet();  // one handler at a time
  // A run put in the background after it changed the terminal still puts
  // the modes back, instead of being stopped by SIGTTOU.
  sigaddset(&action.sa_mask, SIGTTOU);
  for (int number : kInterruptSignals) {
    struct sigaction before;
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

InterruptsHeld::InterruptsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof saved_);
  sigset_t set = InterruptSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  std::memcpy(saved_, &before, sizeof before);
}

InterruptsHeld::~InterruptsHeld() {
  sigset_t before;
  std::memcpy(&before, saved_, sizeof before);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace verto
