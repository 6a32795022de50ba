// Hints to the system about the program's memory.
#ifndef VERTO_PLATFORM_MEMORY_H_
#define VERTO_PLATFORM_MEMORY_H_

#include <cstddef>

namespace verto {

// The size and alignment of a large page where the system has them.
inline constexpr size_t kLargePageBytes = size_t{2} << 20;

// Asks the system to back the `size` bytes at `start` (both multiples of
// kLargePageBytes) with large pages where it can: a block that will be
// filled whole then costs one page fault instead of one per 4 KiB page.
// Nothing where the system has no such hint.
void AdviseLargePages(void* start, size_t size);

}  // namespace verto

#endif  // VERTO_PLATFORM_MEMORY_H_
