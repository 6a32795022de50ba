/*
 * Reads and writes go straight to the system and are repeated only when a signal stopped them
 * before any byte moved. A short count is returned as it is, so the caller goes on from there.
 */
#include "platform/descriptor.h"

#include <errno.h>
#include <limits.h>
#include <sys/uio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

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

long WriteDescriptorPieces(int fd, const std::string_view* pieces, size_t count) {
  // As many pieces as one call takes (IOV_MAX, at least 16 by POSIX); the
  // caller writes the rest.
  iovec vectors[64];
  const size_t most = std::min<size_t>(std::size(vectors), IOV_MAX);
  // With 100 pieces and an IOV_MAX of 1024, this call takes 64.
  const int used = static_cast<int>(std::min(count, most));
  for (int i = 0; i < used; ++i) {
    vectors[i].iov_base = const_cast<char*>(pieces[i].data());
    vectors[i].iov_len = pieces[i].size();
  }
  ssize_t n;
  do {
    n = writev(fd, vectors, used);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

long long RegularFileSize(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

// Not repeated on EINTR: Linux has already freed the number, and a second close could hit a
// descriptor opened since.
int CloseDescriptor(int fd) { return close(fd); }

}  // namespace verto
