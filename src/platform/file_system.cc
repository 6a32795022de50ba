#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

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

bool MemoryFileSystem::IsFile(const std::string& path) { return files_.count(path) > 0; }

bool MemoryFileSystem::IsDirectory(const std::string& path) {
  return directories_.count(path) > 0;
}

bool MemoryFileSystem::Remove(const std::string& path) {
  temporaries_.erase(path);
  if (files_.erase(path) > 0) return true;
  last_error_ = ENOENT;
  return false;
}

std::unique_ptr<LineReader> MemoryFileSystem::OpenForReading(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end()) {
    last_error_ = ENOENT;
    return nullptr;
  }
  return std::make_unique<LineReader>(it->second);
}

std::unique_ptr<TextWriter> MemoryFileSystem::OpenForWriting(const std::string& path,
                                                             WriteMode mode) {
  auto it = files_.find(path);
  if (mode == WriteMode::kCreateNew && it != files_.end()) {
    last_error_ = EEXIST;
    return nullptr;
  }
  std::string& target = files_[path];
  if (mode != WriteMode::kAppend) target.clear();
  return std::make_unique<TextWriter>(&target);
}

std::unique_ptr<TextWriter> MemoryFileSystem::CreateTemporary(const std::string& path,
                                                              const std::string& output) {
  auto writer = OpenForWriting(path, WriteMode::kCreateNew);
  if (writer) temporaries_[path] = output;
  return writer;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) {
    last_error_ = ENOENT;
    return false;
  }
  if (IsDirectory(to)) {
    last_error_ = EISDIR;
    return false;
  }
  std::string bytes = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(bytes);
  temporaries_.erase(from);
  return true;
}

std::string MemoryFileSystem::CanonicalPath(const std::string& path) {
  if (path.empty()) return "";
  std::filesystem::path p(path.front() == '/' ? path : "/mem/" + path);
  std::string text = p.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  return IsFile(a) && CanonicalPath(a) == CanonicalPath(b);
}

std::vector<std::string> MemoryFileSystem::ListDirectory(const std::string& path) {
  // The names below `path` one level down, files and directories alike.
  last_error_ = 0;
  std::string prefix = path.empty() || path == "." ? "" : path == "/" ? path : path + "/";
  std::vector<std::string> names;
  auto add = [&](const std::string& full) {
    if (full.compare(0, prefix.size(), prefix) != 0) return;
    std::string rest = full.substr(prefix.size());
    if (rest.empty()) return;
    names.push_back(rest.substr(0, rest.find('/')));
  };
  for (const auto& [name, bytes] : files_) add(name);
  for (const auto& [name, present] : directories_) add(name);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

PathKind MemoryFileSystem::KindOf(const std::string& path) {
  auto special = kinds_.find(path);
  if (special != kinds_.end()) return special->second;
  if (files_.count(path) > 0) return PathKind::kFile;
  return IsDirectory(path) ? PathKind::kDirectory : PathKind::kMissing;
}

std::string MemoryFileSystem::IdentityKey(const std::string& path) {
  return KindOf(path) == PathKind::kMissing ? "" : CanonicalPath(path);
}

bool MemoryFileSystem::MakeDirectories(const std::string& path) {
  if (files_.count(path) > 0) {
    last_error_ = EEXIST;
    return false;
  }
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    directories_[path.substr(0, slash)] = true;
  }
  directories_[path] = true;
  return true;
}

int BasicErrorFor(int system_error) {
  switch (system_error) {
    case ENOENT: return 53;   // file not found
    case ENOTDIR: return 76;  // path not found
    case EACCES:
    case EPERM:
    case EROFS: return 70;    // permission denied
    case ENOSPC:
    case EFBIG: return 61;    // disk full (or the file-size limit)
#ifdef EDQUOT
    case EDQUOT: return 61;
#endif
    case EEXIST: return 58;   // file already exists
    case ENAMETOOLONG: return 64;  // bad file name
    case EIO: return 57;      // device I/O error
    default: return 75;       // path/file access error
  }
}

}  // namespace verto
