#include "platform/file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <filesystem>
#include <system_error>

#include "platform/interrupts.h"

namespace verto {

bool DiskFileSystem::IsFile(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a directory is no file and a dangling link is nothing; pipes
  // and devices do count as files.
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DiskFileSystem::IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DiskFileSystem::Remove(const std::string& path) {
  InterruptsHeld held;
  // A temporary file that is gone (or was never made) is no longer the
  // interrupt's to remove either way.
  DropInterruptCleanup(path);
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
  // Opening a directory read-only succeeds on POSIX, so it has to be turned away here. The check
  // comes after open, which waits on a named pipe that has no writer; KindOf can tell beforehand.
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
    // O_EXCL makes the existence check and the creation one step, so no other process can slip a
    // file in between.
    case WriteMode::kCreateNew: flags |= O_EXCL; break;
  }
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    last_error_ = errno;
    return nullptr;
  }
  return std::make_unique<TextWriter>(fd);
}

namespace {

// The copy by the system failed: true when the failure only says that this
// pair of files cannot be copied so (an old kernel, another file system, a
// kind of file that takes no such copy), so that a plain copy may go on
// from where it stopped.
bool CopyUnsupported(int err) {
  return err == ENOSYS || err == EXDEV || err == EINVAL || err == EOPNOTSUPP || err == ENOTSUP ||
         err == EBADF || err == EPERM;
}

}  // namespace

bool DiskFileSystem::AppendFileTo(const std::string& path, TextWriter& to) {
  if (!to.Flush()) return false;
  if (to.fd_ < 0) return FileSystem::AppendFileTo(path, to);
  const int from = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    last_error_ = errno;
    return false;
  }
  bool ok = true;
  bool plain = true;
#if defined(__linux__)
  // The kernel moves the bytes from file to file (or shares their blocks,
  // where the file system can), none of them through this process; each
  // call goes on from where the last stopped, in both files.
  plain = false;
  for (;;) {
    const ssize_t n = copy_file_range(from, nullptr, to.fd_, nullptr, size_t{1} << 30, 0);
    if (n > 0) continue;
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (CopyUnsupported(errno)) {
      plain = true;
    } else {
      // Mostly a full disk or the file-size limit; either way the output.
      to.error_ = errno;
      ok = false;
    }
    break;
  }
#endif
  if (plain) ok = CopyByReading(from, to);
  close(from);
  return ok;
}

bool DiskFileSystem::Rename(const std::string& from, const std::string& to) {
  // One question: a missing target is no refusal.
  if (access(to.c_str(), W_OK) != 0 && errno != ENOENT) {
    last_error_ = errno;
    return false;
  }
  InterruptsHeld held;
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    last_error_ = ec.value();
    return false;
  }
  DropInterruptCleanup(from);
  return true;
}

std::string DiskFileSystem::CanonicalPath(const std::string& path) {
  if (path.empty()) return "";
  std::error_code ec;
  // Made absolute first, since weakly_canonical may leave a relative path relative when none of it
  // exists.
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return "";
  p = std::filesystem::weakly_canonical(p, ec);
  if (ec) return "";
  std::string text = p.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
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
  // With an error code passed, a failed query does not throw but comes back as a type such as none
  // or not_found. Sockets fall to kOther.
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

// A file is its device and inode number.
std::string DiskFileSystem::IdentityKey(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return "";
  // Inode numbers repeat across devices, so both are needed; the colon keeps device 1, inode 23
  // ("1:23") apart from device 12, inode 3 ("12:3").
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

bool DiskFileSystem::MakeDirectories(const std::string& path) {
  std::error_code ec;
  // Success is judged by ec, because the call returns false for a directory that already exists.
  std::filesystem::create_directories(path, ec);
  if (!ec) return true;
  last_error_ = ec.value();
  return false;
}

}  // namespace verto
