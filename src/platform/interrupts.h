// Stopping a run from outside: SIGINT, SIGTERM and SIGHUP remove the
// temporary files being written, put back the terminal's modes when a
// question changed them, and report the output left unwritten; a file-size
// limit is made a write error.
#ifndef VERTO_PLATFORM_INTERRUPTS_H_
#define VERTO_PLATFORM_INTERRUPTS_H_

#include <cstddef>
#include <string>

namespace verto {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (each that is not
// ignored already, as under nohup): the handler removes every registered
// file, restores the kept terminal modes, prints "verto: interrupted;
// OUTPUT was not written" for the output of the oldest file (just "verto:
// interrupted" when none is registered) and exits with 128 + the signal's
// number. Ignores SIGXFSZ, so that a write beyond the file-size limit fails
// with EFBIG instead of killing the run.
void InstallInterruptHandlers();

// Registers `path` as a file an interrupt removes, written for `output`;
// false when the registry is full or a name is too long for it.
bool AddInterruptCleanup(const std::string& path, const std::string& output);
// Takes `path` off the registry (nothing when it is not on it).
void DropInterruptCleanup(const std::string& path);
// Records `fd` as open on the registered file `path`, for a system that
// cannot remove a file while it is open: the handler closes it first.
// Nothing when `path` is not registered, or when its room for descriptors
// is full (such a one closes with the process).
void AttachInterruptDescriptor(const std::string& path, int fd);
// True when `fd` is attached to a registered file: whoever reads, writes or
// closes it must hold InterruptsHeld, so that the handler never closes it
// under them.
bool IsInterruptDescriptor(int fd);
// Takes `fd` off the registry before it is closed.
void DetachInterruptDescriptor(int fd);
// For each system's handler: closes every attached descriptor with `close`
// (when given), removes every registered file with `remove` and returns the
// output named by the oldest of them ("" when it names none, nullptr when
// none is registered). Safe in a signal handler: it only walks the
// registry and calls the two.
const char* RemoveRegisteredFiles(void (*remove)(const char* path),
                                  void (*close)(int fd) = nullptr);

// The largest terminal state KeepTerminalModes takes (a termios, or a
// console's input mode).
constexpr size_t kTerminalModesBytes = 256;
// Keeps `size` bytes of `modes`, the saved state of the terminal `fd`, for
// the handler to put back until DropTerminalModes: a question that changes
// the terminal's modes leaves them as they were however the run ends.
void KeepTerminalModes(int fd, const void* modes, size_t size);
void DropTerminalModes();
// For the handler: the kept modes and, in `fd`, their terminal; nullptr
// when none are kept.
const void* KeptTerminalModes(int& fd);

// Holds SIGINT, SIGTERM and SIGHUP back while it lives (on Windows, the
// console's control handler), so that a file and its entry in the registry
// come and go together; a held signal arrives when it ends.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  unsigned char saved_[128];  // the signal mask before (a sigset_t)
};

}  // namespace verto

#endif  // VERTO_PLATFORM_INTERRUPTS_H_
