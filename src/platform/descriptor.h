// Reading, writing and closing an open file descriptor; the text files use
// these, so they are the same on every system.
#ifndef VERTO_PLATFORM_DESCRIPTOR_H_
#define VERTO_PLATFORM_DESCRIPTOR_H_

#include <cstddef>
#include <string_view>

namespace verto {

// Reads up to `size` bytes: the count read, 0 at the end, -1 (errno set)
// on failure. An interrupted read is tried again.
long ReadDescriptor(int fd, char* buffer, size_t size);
// Writes up to `size` bytes: the count written, -1 (errno set) on failure.
long WriteDescriptor(int fd, const char* bytes, size_t size);
// Writes the `count` pieces in turn, up to their whole size: the count of
// bytes written (all of the first pieces and part of the next, as a write
// does), -1 (errno set) on failure. Where the system writes several
// pieces at once (writev) it is one call.
long WriteDescriptorPieces(int fd, const std::string_view* pieces, size_t count);
// The size of the regular file open on the descriptor; -1 when it is no
// regular file or its size cannot be told.
long long RegularFileSize(int fd);
// Closes the descriptor: 0, or -1 (errno set) on failure.
int CloseDescriptor(int fd);

}  // namespace verto

#endif  // VERTO_PLATFORM_DESCRIPTOR_H_
