// Reading, writing and closing an open file descriptor; the text files use
// these, so they are the same on every system.
#ifndef VERTO_PLATFORM_DESCRIPTOR_H_
#define VERTO_PLATFORM_DESCRIPTOR_H_

#include <cstddef>

namespace verto {

// Reads up to `size` bytes: the count read, 0 at the end, -1 (errno set)
// on failure. An interrupted read is tried again.
long ReadDescriptor(int fd, char* buffer, size_t size);
// Writes up to `size` bytes: the count written, -1 (errno set) on failure.
long WriteDescriptor(int fd, const char* bytes, size_t size);
// The size of the regular file open on the descriptor; -1 when it is no
// regular file or its size cannot be told.
long long RegularFileSize(int fd);
// Closes the descriptor: 0, or -1 (errno set) on failure.
int CloseDescriptor(int fd);

}  // namespace verto

#endif  // VERTO_PLATFORM_DESCRIPTOR_H_
