#include "platform/file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace verto {

bool DiskFileSystem::IsFile(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DiskFileSystem::IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DiskFileSystem::Remove(const std::string& path) {
  if (unlink(path.c_str()) == 0) return true;
  last_error_ = errno;
  return false;
}

std::unique_ptr<LineReader> DiskFileSystem::OpenForReading(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    last_error_ = errno;
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    last_error_ = EISDIR;
    return nullptr;
  }
  return std::make_unique<LineReader>(fd);
}

std::unique_ptr<TextWriter> DiskFileSystem::OpenForWriting(const std::string& path,
                                                           WriteMode mode) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  switch (mode) {
    case WriteMode::kCreate: flags |= O_TRUNC; break;
    case WriteMode::kAppend: flags |= O_APPEND; break;
    case WriteMode::kCreateNew: flags |= O_EXCL; break;
  }
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    last_error_ = errno;
    return nullptr;
  }
  return std::make_unique<TextWriter>(fd);
}

std::string DiskFileSystem::CanonicalPath(const std::string& path) {
  if (path.empty()) return "";
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return "";
  p = std::filesystem::weakly_canonical(p, ec);
  if (ec) return "";
  std::string text = p.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool DiskFileSystem::SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::vector<std::string> DiskFileSystem::ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.empty() ? "." : path.c_str());
  if (dir == nullptr) {
    last_error_ = errno;
    return names;
  }
  last_error_ = 0;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

PathKind DiskFileSystem::KindOf(const std::string& path) {
  if (path.empty()) return PathKind::kMissing;
  std::error_code ec;
  switch (std::filesystem::status(path, ec).type()) {
    case std::filesystem::file_type::regular: return PathKind::kFile;
    case std::filesystem::file_type::directory: return PathKind::kDirectory;
    case std::filesystem::file_type::fifo: return PathKind::kPipe;
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block: return PathKind::kDevice;
    case std::filesystem::file_type::none:
    case std::filesystem::file_type::not_found: return PathKind::kMissing;
    default: return PathKind::kOther;
  }
}

// POSIX: a file is its device and inode number.
std::string DiskFileSystem::IdentityKey(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

bool DiskFileSystem::MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec) return true;
  last_error_ = ec.value();
  return false;
}

bool MemoryFileSystem::IsFile(const std::string& path) { return files_.count(path) > 0; }

bool MemoryFileSystem::IsDirectory(const std::string& path) {
  return directories_.count(path) > 0;
}

bool MemoryFileSystem::Remove(const std::string& path) {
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
  std::string prefix = path.empty() || path == "." ? "" : path + "/";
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
    case EDQUOT: return 61;   // disk full
    case EEXIST: return 58;   // file already exists
    case ENAMETOOLONG: return 64;  // bad file name
    case EIO: return 57;      // device I/O error
    default: return 75;       // path/file access error
  }
}

}  // namespace verto
