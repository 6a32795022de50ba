// The registry of the files an interrupt removes, shared by the POSIX
// signal handler and the Windows console handler: a fixed-size table that
// the handler may walk at any moment.
#ifndef VERTO_PLATFORM_INTERRUPT_REGISTRY_H_
#define VERTO_PLATFORM_INTERRUPT_REGISTRY_H_

namespace verto {

// Removes every registered file with `remove` and returns the output named
// by the oldest of them ("" when it names none, nullptr when none is
// registered). Safe in a signal handler: it only walks the table.
const char* RemoveRegisteredFiles(void (*remove)(const char* path));

}  // namespace verto

#endif  // VERTO_PLATFORM_INTERRUPT_REGISTRY_H_
