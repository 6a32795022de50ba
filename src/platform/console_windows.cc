#include "platform/console.h"

#include <conio.h>
#include <windows.h>

#include <string>

#include "platform/interrupts.h"
#include "platform/windows_text.h"

namespace verto {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// A console gets the text as UTF-16, so that it shows whatever its code
// page; a file or a pipe gets the bytes as they are, as on other systems.
void WriteAll(DWORD which, std::string_view text) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) return;
  if (IsConsole(handle)) {
    std::wstring wide = WideText(text);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
      DWORD written = 0;
      if (!WriteConsoleW(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) ||
          written == 0) {
        return;  // a closed console is not worth ending the run for
      }
      rest.remove_prefix(written);
    }
    return;
  }
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    text.remove_prefix(written);
  }
}

}  // namespace

StdConsole::StdConsole()
    : terminal_(IsConsole(GetStdHandle(STD_OUTPUT_HANDLE))),
      input_terminal_(IsConsole(GetStdHandle(STD_INPUT_HANDLE))) {}

void StdConsole::Out(std::string_view text) { WriteAll(STD_OUTPUT_HANDLE, text); }

void StdConsole::Err(std::string_view text) { WriteAll(STD_ERROR_HANDLE, text); }

int StdConsole::ReadKey() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (IsConsole(input)) {
    // One key, not echoed; Enter gives CR. A function or arrow key comes as
    // 0 or 224 and then its code, which is read too. _getch turns echo and
    // line input off while it waits; the mode is kept for the console's
    // control handler, so that Ctrl-Break meanwhile leaves it as it was.
    DWORD mode = 0;
    const bool kept = GetConsoleMode(input, &mode) != 0;
    if (kept) KeepTerminalModes(0, &mode, sizeof mode);
    int key = _getch();
    if (key == 0 || key == 224) _getch();
    if (kept) DropTerminalModes();
    return key == 224 ? 0 : key;
  }
  unsigned char c;
  DWORD read = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !ReadFile(input, &c, 1, &read, nullptr) ||
      read != 1) {
    return -1;
  }
  return c;
}

}  // namespace verto
