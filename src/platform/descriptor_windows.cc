#include "platform/descriptor.h"

#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <climits>

namespace verto {

// The descriptors come from _wopen with _O_BINARY: no byte is translated.
long ReadDescriptor(int fd, char* buffer, size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
}

long WriteDescriptor(int fd, const char* bytes, size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
}

long long RegularFileSize(int fd) {
  struct _stat64 info;
  if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return -1;
  return static_cast<long long>(info.st_size);
}

int CloseDescriptor(int fd) { return _close(fd); }

}  // namespace verto
