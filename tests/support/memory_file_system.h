// A file system in memory for the tests and the fuzzer.
#ifndef VERTO_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
#define VERTO_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/text_file.h"

namespace verto::testing {

// Files held in memory, keyed by their name as given; directories are names
// added with AddDirectory; a path's identity is its canonical form.
class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string>& files() { return files_; }
  void AddDirectory(const std::string& path) { directories_[path] = true; }
  // The temporary files not yet removed or renamed, with their outputs.
  const std::map<std::string, std::string>& temporaries() const { return temporaries_; }
  // Adds a file that is no regular one (a pipe, a device), with no bytes.
  void AddSpecial(const std::string& path, PathKind kind) {
    files_[path];
    kinds_[path] = kind;
  }

  bool IsFile(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  bool Remove(const std::string& path) override;
  std::unique_ptr<LineReader> OpenForReading(const std::string& path) override;
  std::unique_ptr<TextWriter> OpenForWriting(const std::string& path, WriteMode mode) override;
  std::unique_ptr<TextWriter> CreateTemporary(const std::string& path,
                                              const std::string& output) override;
  bool Rename(const std::string& from, const std::string& to) override;
  std::string CanonicalPath(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  std::vector<std::string> ListDirectory(const std::string& path) override;
  PathKind KindOf(const std::string& path) override;
  std::string IdentityKey(const std::string& path) override;
  bool MakeDirectories(const std::string& path) override;

 private:
  std::map<std::string, std::string> files_;
  std::map<std::string, bool> directories_;
  std::map<std::string, std::string> temporaries_;
  std::map<std::string, PathKind> kinds_;
};

// The bytes of a file as `files` reads them (of either kind); "<none>"
// when it cannot be opened.
std::string FileBytes(FileSystem& files, const std::string& path);

}  // namespace verto::testing

#endif  // VERTO_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
