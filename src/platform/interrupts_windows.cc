#include <io.h>
#include <windows.h>

#include <cstring>
#include <mutex>

#include "platform/interrupts.h"
#include "platform/windows_text.h"

namespace verto {

namespace {

// Held by InterruptsHeld while the registry changes, and by the handler
// until the process ends.
std::recursive_mutex registryLock;

// The exit status for a console event, as 128 + the POSIX signal that
// stands for it: Ctrl-C and Ctrl-Break as SIGINT, a closed console, a
// logoff or a shutdown as SIGHUP.
DWORD StatusFor(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129;
}

// Runs on a thread of its own while the run's thread goes on. Holding the
// lock until the process ends keeps that thread off every temporary file
// (opening, creating, renaming, removing one, and using a descriptor
// attached to one all take it), so the handler can close the attached
// descriptors and delete the files, which Windows refuses for a file still
// open without FILE_SHARE_DELETE.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  registryLock.lock();
  const char* output =
      RemoveRegisteredFiles([](const char* path) { DeleteFileW(WideText(path).c_str()); },
                            [](int fd) { _close(fd); });
  int input = 0;
  if (const void* modes = KeptTerminalModes(input)) {
    DWORD mode = 0;
    std::memcpy(&mode, modes, sizeof mode);
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), mode);
  }
  std::string message = "verto: interrupted";
  if (output != nullptr && output[0] != '\0') message += std::string("; ") + output + " was not written";
  message += "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()),
            &written, nullptr);
  // At once, as _exit does: ExitProcess would first run the libraries'
  // detach code, which may wait on a lock the run's thread holds.
  TerminateProcess(GetCurrentProcess(), StatusFor(event));
  return TRUE;
}

}  // namespace

void InstallInterruptHandlers() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

// The saved signal mask has no use here: the lock does its work.
InterruptsHeld::InterruptsHeld() : saved_{} { registryLock.lock(); }

InterruptsHeld::~InterruptsHeld() { registryLock.unlock(); }

}  // namespace verto
