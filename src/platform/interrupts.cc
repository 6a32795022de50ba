// The registry of the files an interrupt removes and of the terminal modes
// it puts back, the same on every system.
#include "platform/interrupts.h"

#include <csignal>
#include <cstddef>
#include <cstring>

namespace verto {

namespace {

// Room for every work file of the deepest include chain and the output
// being assembled, with some to spare.
constexpr int kSlots = 32;
constexpr size_t kNameBytes = 4096;
// A writer, and a reader of a work file read back.
constexpr int kDescriptors = 4;

struct Slot {
  volatile std::sig_atomic_t used;
  unsigned long order;  // registration order: the oldest names the output
  int descriptors[kDescriptors];  // -1 where none
  char path[kNameBytes];
  char output[kNameBytes];
};

struct Terminal {
  volatile std::sig_atomic_t kept;
  int fd;
  alignas(std::max_align_t) unsigned char modes[kTerminalModesBytes];
};

struct Registry {
  Slot slots[kSlots];
  unsigned long nextOrder;
  Terminal terminal;
};

// A signal handler, or the console's control handler on a thread of its
// own, cannot reach the run's context, so this fixed-size registry is the
// program's one piece of mutable global state. It is changed only under
// InterruptsHeld, which the handler cannot cut into, so the handler never
// sees a half-written entry.
Registry registry;

Slot* SlotOf(const std::string& path) {
  for (Slot& slot : registry.slots) {
    if (slot.used != 0 && path == slot.path) return &slot;
  }
  return nullptr;
}

}  // namespace

bool AddInterruptCleanup(const std::string& path, const std::string& output) {
  if (path.size() >= kNameBytes || output.size() >= kNameBytes) return false;
  InterruptsHeld held;
  for (Slot& slot : registry.slots) {
    if (slot.used != 0) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    std::memcpy(slot.output, output.c_str(), output.size() + 1);
    for (int& fd : slot.descriptors) fd = -1;
    slot.order = registry.nextOrder++;
    slot.used = 1;
    return true;
  }
  return false;
}

void DropInterruptCleanup(const std::string& path) {
  InterruptsHeld held;
  while (Slot* slot = SlotOf(path)) slot->used = 0;
}

void AttachInterruptDescriptor(const std::string& path, int fd) {
  InterruptsHeld held;
  Slot* slot = SlotOf(path);
  if (slot == nullptr) return;
  for (int& attached : slot->descriptors) {
    if (attached >= 0) continue;
    attached = fd;
    return;
  }
}

bool IsInterruptDescriptor(int fd) {
  // Only the thread that opened and attached `fd` asks, and only it
  // changes what is attached, so no lock is needed to read.
  for (const Slot& slot : registry.slots) {
    if (slot.used == 0) continue;
    for (int attached : slot.descriptors) {
      if (attached == fd) return true;
    }
  }
  return false;
}

void DetachInterruptDescriptor(int fd) {
  InterruptsHeld held;
  for (Slot& slot : registry.slots) {
    for (int& attached : slot.descriptors) {
      if (attached == fd) attached = -1;
    }
  }
}

const char* RemoveRegisteredFiles(void (*remove)(const char* path), void (*close)(int fd)) {
  const Slot* oldest = nullptr;
  for (const Slot& slot : registry.slots) {
    if (slot.used == 0) continue;
    // The entries stay as they are: the run's thread, which may still ask
    // about a descriptor, then waits on the lock the handler holds.
    for (int fd : slot.descriptors) {
      if (fd >= 0 && close != nullptr) close(fd);
    }
    remove(slot.path);
    if (oldest == nullptr || slot.order < oldest->order) oldest = &slot;
  }
  return oldest == nullptr ? nullptr : oldest->output;
}

void KeepTerminalModes(int fd, const void* modes, size_t size) {
  if (size > kTerminalModesBytes) return;
  InterruptsHeld held;
  std::memcpy(registry.terminal.modes, modes, size);
  registry.terminal.fd = fd;
  registry.terminal.kept = 1;
}

void DropTerminalModes() {
  InterruptsHeld held;
  registry.terminal.kept = 0;
}

const void* KeptTerminalModes(int& fd) {
  if (registry.terminal.kept == 0) return nullptr;
  fd = registry.terminal.fd;
  return registry.terminal.modes;
}

}  // namespace verto
