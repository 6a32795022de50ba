
// The registry of the files an interrupt removes, the same on every system.
#include "platform/interrupts.h"

#include <csignal>
#include <cstring>

namespace verto {

namespace {

// Room for every work file of the deepest include chain and the output
// being assembled, with some to spare.
constexpr int kSlots = 32;
constexpr size_t kNameBytes = 4096;

struct Slot {
  volatile std::sig_atomic_t used;
  unsigned long order;  // registration order: the oldest names the output
  char path[kNameBytes];
  char output[kNameBytes];
};

// A signal handler, or the console's control handler on a thread of its
// own, cannot reach the run's context, so this fixed-size table and its
// order counter are the program's one piece of mutable global state. It is
// changed only under InterruptsHeld, which the handler cannot cut into, so
// the handler never sees a half-written entry.
Slot slots[kSlots];
unsigned long nextOrder = 0;

}  // namespace

bool AddInterruptCleanup(const std::string& path, const std::string& output) {
  if (path.size() >= kNameBytes || output.size() >= kNameBytes) return false;
  InterruptsHeld held;
  for (Slot& slot : slots) {
    if (slot.used != 0) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    std::memcpy(slot.output, output.c_str(), output.size() + 1);
    slot.order = nextOrder++;
    slot.used = 1;
    return true;
  }
  return false;
}

void DropInterruptCleanup(const std::string& path) {
  InterruptsHeld held;
  for (Slot& slot : slots) {
    if (slot.used != 0 && path == slot.path) slot.used = 0;
  }
}

const char* RemoveRegisteredFiles(void (*remove)(const char* path)) {
  const Slot* oldest = nullptr;
  for (const Slot& slot : slots) {
    if (slot.used == 0) continue;
    remove(slot.path);
    if (oldest == nullptr || slot.order < oldest->order) oldest = &slot;
  }
  return oldest == nullptr ? nullptr : oldest->output;
}

}  // namespace verto
