#include "platform/descriptor.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verto {

long ReadDescriptor(int fd, char* buffer, size_t size) {
  ssize_t n;
  do {
    n = read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

long WriteDescriptor(int fd, const char* bytes, size_t size) {
  ssize_t n;
  do {
    n = write(fd, bytes, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

long long RegularFileSize(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

int CloseDescriptor(int fd) { return close(fd); }

}  // namespace verto
