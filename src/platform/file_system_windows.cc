#include "platform/file_system.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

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
  // Binary: the reader sees every CR, LF and Ctrl-Z as it stands.
  int fd = _wopen(WideText(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    last_error_ = errno;
    return nullptr;
  }
  return std::make_unique<LineReader>(fd);
}

std::unique_ptr<TextWriter> DiskFileSystem::OpenForWriting(const std::string& path,
                                                           WriteMode mode) {
  // Binary: the writer's CR LF goes out as it is, not as CR CR LF.
  int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT;
  switch (mode) {
    case WriteMode::kCreate: flags |= _O_TRUNC; break;
    case WriteMode::kAppend: flags |= _O_APPEND; break;
    case WriteMode::kCreateNew: flags |= _O_EXCL; break;
  }
  int fd = _wopen(WideText(path).c_str(), flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    last_error_ = errno;
    return nullptr;
  }
  return std::make_unique<TextWriter>(fd);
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
