/*
 * Stands in for a disk with maps keyed by path, so tests can run file operations without touching
 * real folders. Lookups take a path exactly as spelled; just the identity functions bring
 * different spellings together through CanonicalPath. A failed operation leaves an errno value in
 * last_error_ and reports false or null. Writers work directly on the stored strings, and
 * temporary files are ordinary files with an extra entry that lasts until they are removed or
 * renamed.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace verto::testing {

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
  // The index creates a missing entry. The writer gets a pointer into the map, which stays valid
  // while other files are added but not once this entry is erased.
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
  // The bytes are taken out before the entry is erased and stored only afterwards, so renaming a
  // file to its own name keeps its content. An existing target is replaced.
  std::string bytes = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(bytes);
  temporaries_.erase(from);
  return true;
}

std::string MemoryFileSystem::CanonicalPath(const std::string& path) {
  if (path.empty()) return "";
  // Relative paths are placed below a made-up current folder: "a/../b" becomes "/mem/b". The work
  // is on the text alone.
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
  // The added slash keeps "t" from matching "tx/A.BAS"; the root already ends in one.
  std::string prefix = path.empty() || path == "." ? "" : path == "/" ? path : path + "/";
  std::vector<std::string> names;
  auto add = [&](const std::string& full) {
    if (full.compare(0, prefix.size(), prefix) != 0) return;
    std::string rest = full.substr(prefix.size());
    if (rest.empty()) return;
    // Deeper paths are cut to their first part: below "t", "t/a/C.bas" gives "a".
    names.push_back(rest.substr(0, rest.find('/')));
  };
  for (const auto& [name, bytes] : files_) add(name);
  for (const auto& [name, present] : directories_) add(name);
  std::sort(names.begin(), names.end());
  // A folder comes up once for itself and once for each path below it; unique drops only
  // neighbours, so the sort has to come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

PathKind MemoryFileSystem::KindOf(const std::string& path) {
  // Special kinds are looked up first because AddSpecial also enters the path in files_, where it
  // would pass for a regular file.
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
  // Each parent is registered too: "a/b/c" adds "a" and "a/b" before itself. The search starts at
  // 1 so that a leading slash yields no empty name.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    directories_[path.substr(0, slash)] = true;
  }
  directories_[path] = true;
  return true;
}

std::string FileBytes(FileSystem& files, const std::string& path) {
  auto reader = files.OpenForReading(path);
  if (!reader) return "<none>";
  std::string all, chunk;
  while (reader->ReadChunk(chunk)) all += chunk;
  return all;
}

}  // namespace verto::testing
