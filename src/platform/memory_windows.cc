#include "platform/memory.h"

namespace verto {

// Large pages on Windows need a privilege that a user seldom holds.
void AdviseLargePages(void* start, size_t size) {
  (void)start;
  (void)size;
}

}  // namespace verto
