#include "platform/file_system.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/descriptor.h"
#include "platform/interrupts.h"
#include "platform/path_syntax.h"
#include "platform/windows_text.h"

namespace verto {

namespace {

DWORD AttributesOf(const std::string& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(WideText(path).c_str());
}

// The volume and file number that identify an existing file or directory.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE handle = CreateFileW(WideText(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  return known;
}

// The errno that stands for a Windows error, as the C runtime's own open
// reports it.
int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_NOT_ENOUGH_QUOTA: return ENOMEM;
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_FAIL_I24:
    case ERROR_DRIVE_LOCKED: return EACCES;
    default:
      // From a write-protected disk to a sharing violation.
      if (error >= ERROR_WRITE_PROTECT && error <= ERROR_SHARING_BUFFER_EXCEEDED) return EACCES;
      return EINVAL;
  }
}

// Opens `path` as a descriptor that others may delete while it is open
// (FILE_SHARE_DELETE, which the C runtime's open never asks for): the
// console's control handler, on a thread of its own, can then remove a
// temporary file that the run still reads or writes. A descriptor of a
// registered temporary file is attached to it, so that the handler closes
// it and the file goes at once. -1 and `error` on failure.
int OpenShared(const std::string& path, DWORD access, DWORD disposition, int flags, int& error) {
  InterruptsHeld held;
  HANDLE handle = CreateFileW(WideText(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrnoFor(GetLastError());
    return -1;
  }
  // Binary: every CR, LF and Ctrl-Z goes in and out as it stands.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    error = errno;
    CloseHandle(handle);
    return -1;
  }
  AttachInterruptDescriptor(path, fd);
  return fd;
}

}  // namespace

bool DiskFileSystem::IsFile(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DiskFileSystem::IsDirectory(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DiskFileSystem::Remove(const std::string& path) {
  InterruptsHeld held;
  // A temporary file that is gone (or was never made) is no longer the
  // interrupt's to remove either way.
  DropInterruptCleanup(path);
  if (_wunlink(WideText(path).c_str()) == 0) return true;
  last_error_ = errno;
  return false;
}

std::unique_ptr<LineReader> DiskFileSystem::OpenForReading(const std::string& path) {
  if (IsDirectory(path)) {
    last_error_ = EISDIR;
    return nullptr;
  }
  int fd = OpenShared(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY, last_error_);
  if (fd < 0) return nullptr;
  return std::make_unique<LineReader>(fd);
}

std::unique_ptr<TextWriter> DiskFileSystem::OpenForWriting(const std::string& path,
                                                           WriteMode mode) {
  DWORD disposition = CREATE_ALWAYS;
  int flags = 0;
  switch (mode) {
    case WriteMode::kCreate: break;
    case WriteMode::kAppend:
      disposition = OPEN_ALWAYS;
      flags = _O_APPEND;
      break;
    case WriteMode::kCreateNew: disposition = CREATE_NEW; break;
  }
  int fd = OpenShared(path, GENERIC_WRITE, disposition, flags, last_error_);
  if (fd < 0) return nullptr;
  return std::make_unique<TextWriter>(fd);
}

// A plain copy, read in chunks of the file's size up to 1 MiB.
bool DiskFileSystem::AppendFileTo(const std::string& path, TextWriter& to) {
  if (!to.Flush()) return false;
  if (to.fd_ < 0) return FileSystem::AppendFileTo(path, to);
  if (IsDirectory(path)) {
    last_error_ = EISDIR;
    return false;
  }
  const int from = OpenShared(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY, last_error_);
  if (from < 0) return false;
  const bool ok = CopyByReading(from, to);
  CloseDescriptor(from);
  return ok;
}

bool DiskFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::wstring target = WideText(to);
  // A read-only output is left alone, as the POSIX side does.
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    last_error_ = EACCES;
    return false;
  }
  InterruptsHeld held;
  if (!MoveFileExW(WideText(from).c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    last_error_ = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
  }
  DropInterruptCleanup(from);
  return true;
}

std::string DiskFileSystem::CanonicalPath(const std::string& path) {
  if (path.empty()) return "";
  // The full name as Windows gives it: the current drive and directory
  // applied, "." and ".." resolved, "/" written as "\".
  const std::wstring wide = WideText(path);
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return "";
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (size == 0 || size >= full.size()) return "";
  full.resize(size);
  std::string text = Utf8Text(full);
  while (text.size() > RootLength(text) && IsPathSeparator(text.back())) text.pop_back();
  return text;
}

std::vector<std::string> DiskFileSystem::ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator entry(WideText(path.empty() ? "." : path), ec);
  if (ec) {
    last_error_ = ENOENT;
    return names;
  }
  last_error_ = 0;
  for (; !ec && entry != std::filesystem::directory_iterator(); entry.increment(ec)) {
    names.push_back(Utf8Text(entry->path().filename().wstring()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

PathKind DiskFileSystem::KindOf(const std::string& path) {
  if (path.empty()) return PathKind::kMissing;
  const std::wstring wide = WideText(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Devices such as NUL or COM1 have no attributes but open all the same.
    HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return PathKind::kMissing;
    DWORD type = GetFileType(handle);
    CloseHandle(handle);
    if (type == FILE_TYPE_CHAR) return PathKind::kDevice;
    if (type == FILE_TYPE_PIPE) return PathKind::kPipe;
    return PathKind::kOther;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::kDirectory;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::kDevice;
  return PathKind::kFile;
}

// A file is its volume's serial number and its index on that volume.
std::string DiskFileSystem::IdentityKey(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (path.empty() || !FileIdentity(path, info)) return "";
  return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) +
         ":" + std::to_string(info.nFileIndexLow);
}

bool DiskFileSystem::MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(WideText(path)), ec);
  if (!ec) return true;
  last_error_ = ec.value();
  return false;
}

}  // namespace verto
