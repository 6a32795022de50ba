#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/descriptor.h"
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

bool DiskFileSystem::CopyByReading(int from, TextWriter& to) {
  // Not filled with zeros: every byte written was read first.
  const long long size = RegularFileSize(from);
  const size_t known = size < 0 ? 0 : static_cast<size_t>(size);
  const size_t chunk = std::clamp<size_t>(known, size_t{1} << 12, size_t{1} << 20);
  std::unique_ptr<char[]> buffer(new char[chunk]);
  for (;;) {
    const long n = ReadDescriptor(from, buffer.get(), chunk);
    if (n == 0) return true;
    if (n < 0) {
      last_error_ = errno;
      return false;
    }
    to.Deliver(std::string_view(buffer.get(), static_cast<size_t>(n)));
    if (to.error() != 0) return false;
  }
}

bool DiskFileSystem::SameFile(const std::string& a, const std::string& b) {
  const std::string key = IdentityKey(a);
  // Two missing paths both have the key "", so an empty key must not count as a match.
  return !key.empty() && key == IdentityKey(b);
}

}  // namespace verto
