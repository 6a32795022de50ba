#include <windows.h>

#include <cstring>
#include <mutex>

#include "platform/interrupts.h"
#include "platform/windows_text.h"

namespace verto {

namespace {

// Room for every work file of the deepest include chain and the output
// being assembled, with some to spare.
constexpr int kSlots = 32;
constexpr size_t kNameBytes = 4096;

struct Slot {
  bool used;
  unsigned long order;  // registration order: the oldest names the output
  char path[kNameBytes];
  char output[kNameBytes];
};

// The registry of files an interrupt removes. The console's control handler
// runs on a thread of its own and cannot reach the run's context, so this
// fixed-size table, its order counter and its lock are the program's one
// piece of mutable global state. The handler takes the same lock as the
// registry's changes, so it never sees a half-written entry.
Slot slots[kSlots];
unsigned long nextOrder = 0;
std::recursive_mutex registryLock;

// The exit status for a console event, as 128 + the POSIX signal that
// stands for it: Ctrl-C and Ctrl-Break as SIGINT, a closed console, a
// logoff or a shutdown as SIGHUP.
DWORD StatusFor(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129;
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  registryLock.lock();  // held until the process ends
  const Slot* oldest = nullptr;
  for (const Slot& slot : slots) {
    if (!slot.used) continue;
    DeleteFileW(WideText(slot.path).c_str());
    if (oldest == nullptr || slot.order < oldest->order) oldest = &slot;
  }
  std::string message = "verto: interrupted";
  if (oldest != nullptr && oldest->output[0] != '\0') {
    message += std::string("; ") + oldest->output + " was not written";
  }
  message += "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()),
            &written, nullptr);
  ExitProcess(StatusFor(event));
  return TRUE;
}

}  // namespace

void InstallInterruptHandlers() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool AddInterruptCleanup(const std::string& path, const std::string& output) {
  if (path.size() >= kNameBytes || output.size() >= kNameBytes) return false;
  InterruptsHeld held;
  for (Slot& slot : slots) {
    if (slot.used) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    std::memcpy(slot.output, output.c_str(), output.size() + 1);
    slot.order = nextOrder++;
    slot.used = true;
    return true;
  }
  return false;
}

void DropInterruptCleanup(const std::string& path) {
  InterruptsHeld held;
  for (Slot& slot : slots) {
    if (slot.used && path == slot.path) slot.used = false;
  }
}

// The saved signal mask has no use here: the lock does its work.
InterruptsHeld::InterruptsHeld() : saved_{} { registryLock.lock(); }

InterruptsHeld::~InterruptsHeld() { registryLock.unlock(); }

}  // namespace verto
