#include "platform/memory.h"

#include <sys/mman.h>

namespace verto {

void AdviseLargePages(void* start, size_t size) {
#if defined(MADV_HUGEPAGE)
  // Transparent huge pages, where the system asks for this hint; a refusal
  // leaves ordinary pages, which serve as well.
  madvise(start, size, MADV_HUGEPAGE);
#else
  (void)start;
  (void)size;
#endif
}

}  // namespace verto
