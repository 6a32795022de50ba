/*
 * Starts a child and waits on its handle; names and paths cross to UTF-16 for the system calls and
 * come back as UTF-8.
 */
#include "platform/process.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/path_syntax.h"
#include "platform/windows_text.h"

namespace verto {

int RunProgram(const std::string& path) {
  std::wstring program = WideText(path);
  // The quotes keep a path with blanks one argument; CreateProcessW may write into this buffer, so
  // it is a string of its own.
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return -1;
  }
  // Closing the thread's handle does not stop the child; the process handle stays open for the
  // wait and the exit code.
  CloseHandle(process.hThread);
  DWORD status = 0;
  const bool waited = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                      GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return waited ? static_cast<int>(status) : -1;
}

std::string ExecutableDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "";
    // A cut-off path returns the full buffer size: 260 of 260 means retry with 520.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // a long path: try a larger buffer
  }
  return DirectoryPart(Utf8Text(path));
}

std::string EnvironmentVariable(const std::string& name) {
  const wchar_t* value = _wgetenv(WideText(name).c_str());
  return value == nullptr ? "" : Utf8Text(value);
}

}  // namespace verto
