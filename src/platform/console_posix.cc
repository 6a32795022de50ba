#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/descriptor.h"
#include "platform/interrupts.h"

namespace verto {

namespace {

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    long n = WriteDescriptor(fd, text.data(), text.size());
    if (n < 0) return;  // a closed console is not worth ending the run for
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// One byte of standard input: 1, or 0 or -1 at the end or on failure.
long ReadByte(unsigned char& c) { return ReadDescriptor(STDIN_FILENO, reinterpret_cast<char*>(&c), 1); }

}  // namespace

StdConsole::StdConsole()
    : terminal_(isatty(STDOUT_FILENO) == 1), input_terminal_(isatty(STDIN_FILENO) == 1) {}

void StdConsole::Out(std::string_view text) { WriteAll(STDOUT_FILENO, text); }

void StdConsole::Err(std::string_view text) { WriteAll(STDERR_FILENO, text); }

int StdConsole::ReadKey() {
  unsigned char c;
  if (isatty(STDIN_FILENO) == 1) {
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios raw = saved;
      raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      // Kept before they change, so that an interrupt during the read puts
      // them back too.
      KeepTerminalModes(STDIN_FILENO, &saved, sizeof saved);
      tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      const long n = ReadByte(c);
      tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      DropTerminalModes();
      if (n != 1) return -1;
      return c == '\n' ? 13 : c;  // the terminal gives LF for Enter
    }
  }
  return ReadByte(c) == 1 ? c : -1;
}

}  // namespace verto
