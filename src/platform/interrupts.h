// Stopping a run from outside: SIGINT, SIGTERM and SIGHUP remove the
// temporary files being written and report the output left unwritten; a
// file-size limit is made a write error.
#ifndef VERTO_PLATFORM_INTERRUPTS_H_
#define VERTO_PLATFORM_INTERRUPTS_H_

#include <string>

namespace verto {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (each that is not
// ignored already, as under nohup): the handler removes every registered
// file, prints "verto: interrupted; OUTPUT was not written" for the output
// of the oldest one (just "verto: interrupted" when none is registered) and
// exits with 128 + the signal's number. Ignores SIGXFSZ, so that a write
// beyond the file-size limit fails with EFBIG instead of killing the run.
void InstallInterruptHandlers();

// Registers `path` as a file an interrupt removes, written for `output`;
// false when the registry is full or a name is too long for it.
bool AddInterruptCleanup(const std::string& path, const std::string& output);
// Takes `path` off the registry (nothing when it is not on it).
void DropInterruptCleanup(const std::string& path);
// For each system's handler: removes every registered file with `remove`
// and returns the output named by the oldest of them ("" when it names
// none, nullptr when none is registered). Safe in a signal handler: it
// only walks the registry.
const char* RemoveRegisteredFiles(void (*remove)(const char* path));

// Holds SIGINT, SIGTERM and SIGHUP back while it lives, so that a file and
// its entry in the registry come and go together; a held signal arrives
// when it ends.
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
