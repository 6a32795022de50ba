#include "platform/file_system.h"

#include <cerrno>

#include "platform/interrupts.h"

namespace verto {

std::unique_ptr<TextWriter> DiskFileSystem::CreateTemporary(const std::string& path,
                                                            const std::string& output) {
  InterruptsHeld held;
  // Registered before it is made, so that its descriptor can be attached;
  // a file that an interrupt could not remove is not made at all.
  if (!AddInterruptCleanup(path, output)) {
    last_error_ = EMFILE;
    return nullptr;
  }
  std::unique_ptr<TextWriter> writer = OpenForWriting(path, WriteMode::kCreateNew);
  if (writer == nullptr) DropInterruptCleanup(path);
  return writer;
}

bool FileSystem::AppendFileTo(const std::string& path, TextWriter& to) {
  auto reader = OpenForReading(path);
  if (!reader) return false;
  std::string chunk;
  while (reader->ReadChunk(chunk)) {
    to.WriteRaw(chunk);
    if (to.error() != 0) return false;
  }
  if (reader->error() != 0) {
    last_error_ = reader->error();
    return false;
  }
  return true;
}

bool DiskFileSystem::SameFile(const std::string& a, const std::string& b) {
  const std::string key = IdentityKey(a);
  return !key.empty() && key == IdentityKey(b);
}

}  // namespace verto
