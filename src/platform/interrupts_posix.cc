#include "platform/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace verto {

namespace {

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Room for every work file of the deepest include chain and the output
// being assembled, with some to spare.
constexpr int kSlots = 32;
constexpr size_t kNameBytes = 4096;

struct Slot {
  volatile sig_atomic_t used;
  unsigned long order;  // registration order: the oldest names the output
  char path[kNameBytes];
  char output[kNameBytes];
};

// The registry of files an interrupt removes. A signal handler cannot reach
// the run's context, so this fixed-size table (with its order counter and
// the terminal flag) is the program's one piece of mutable global state. It
// is changed only while the signals are held back (InterruptsHeld), so the
// handler never sees a half-written entry.
Slot slots[kSlots];
unsigned long nextOrder = 0;
bool errorIsTerminal = false;

size_t Length(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

void Append(char* buffer, size_t& used, size_t room, const char* text) {
  for (size_t i = 0; text[i] != '\0' && used < room; ++i) buffer[used++] = text[i];
}

// Only unlink, write and _exit: the handler may have cut into anything.
extern "C" void OnInterrupt(int signal_number) {
  const Slot* oldest = nullptr;
  for (const Slot& slot : slots) {
    if (slot.used == 0) continue;
    unlink(slot.path);
    if (oldest == nullptr || slot.order < oldest->order) oldest = &slot;
  }
  char message[kNameBytes + 64];
  size_t used = 0;
  const size_t room = sizeof message - 1;
  // On a terminal the line count may stand unfinished on its line.
  if (errorIsTerminal) Append(message, used, room, "\n");
  Append(message, used, room, "verto: interrupted");
  if (oldest != nullptr && Length(oldest->output) > 0) {
    Append(message, used, room, "; ");
    Append(message, used, room, oldest->output);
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
  for (int number : kInterruptSignals) {
    struct sigaction before;
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

bool AddInterruptCleanup(const std::string& path, const std::string& output) {
  if (path.size() >= kNameBytes || output.size() >= kNameBytes) return false;
  InterruptsHeld held;
  for (Slot& slot : slots) {
    if (slot.used != 0) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    std::memcpy(slot.output, output.c_str(), output.size() + 1);
    slot.order = nextOrder++;
    slot.used = 1;
    return true;
  }
  return false;
}

void DropInterruptCleanup(const std::string& path) {
  InterruptsHeld held;
  for (Slot& slot : slots) {
    if (slot.used != 0 && path == slot.path) slot.used = 0;
  }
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
