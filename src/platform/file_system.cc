#include "platform/file_system.h"

#include <cerrno>

#include "platform/interrupts.h"

namespace verto {

std::unique_ptr<TextWriter> DiskFileSystem::CreateTemporary(const std::string& path,
                                                            const std::string& output) {
  InterruptsHeld held;
  std::unique_ptr<TextWriter> writer = OpenForWriting(path, WriteMode::kCreateNew);
  if (writer != nullptr && !AddInterruptCleanup(path, output)) {
    // A file that an interrupt could not remove is not made at all.
    writer.reset();
    Remove(path);
    last_error_ = EMFILE;
  }
  return writer;
}

bool DiskFileSystem::SameFile(const std::string& a, const std::string& b) {
  const std::string key = IdentityKey(a);
  return !key.empty() && key == IdentityKey(b);
}

}  // namespace verto
