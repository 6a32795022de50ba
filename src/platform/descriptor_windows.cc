#include "platform/descriptor.h"

#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <climits>

#include "platform/interrupts.h"

namespace verto {

// The descriptors are binary: no byte is translated. One attached to a
// temporary file is used only under InterruptsHeld: once the console's
// control handler holds it, closing such descriptors and removing their
// files, the run's thread waits at its next step until the process ends.
long ReadDescriptor(int fd, char* buffer, size_t size) {
  const unsigned count = static_cast<unsigned>(std::min<size_t>(size, INT_MAX));
  if (!IsInterruptDescriptor(fd)) return _read(fd, buffer, count);
  InterruptsHeld held;
  return _read(fd, buffer, count);
}

long WriteDescriptor(int fd, const char* bytes, size_t size) {
  const unsigned count = static_cast<unsigned>(std::min<size_t>(size, INT_MAX));
  if (!IsInterruptDescriptor(fd)) return _write(fd, bytes, count);
  InterruptsHeld held;
  return _write(fd, bytes, count);
}

long WriteDescriptorPieces(int fd, const std::string_view* pieces, size_t count) {
  // One piece a call: the caller writes the rest.
  if (count == 0) return 0;
  return WriteDescriptor(fd, pieces[0].data(), pieces[0].size());
}

long long RegularFileSize(int fd) {
  struct _stat64 info;
  if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return -1;
  return static_cast<long long>(info.st_size);
}

int CloseDescriptor(int fd) {
  if (!IsInterruptDescriptor(fd)) return _close(fd);
  InterruptsHeld held;
  DetachInterruptDescriptor(fd);
  return _close(fd);
}

}  // namespace verto
