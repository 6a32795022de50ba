// The files the converter reads and writes.
#ifndef VERTO_PLATFORM_FILE_SYSTEM_H_
#define VERTO_PLATFORM_FILE_SYSTEM_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace verto {

// What a path names, links followed.
enum class PathKind { kMissing, kFile, kDirectory, kPipe, kDevice, kOther };

enum class WriteMode {
  kCreate,     // create anew, replacing a file of that name
  kAppend,     // append, creating the file when it is missing
  kCreateNew,  // create only when no file of that name exists
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // True when `path` names a file that is not a directory.
  virtual bool IsFile(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  // Deletes a file; false when it could not be deleted.
  virtual bool Remove(const std::string& path) = 0;
  // Opens a text file for reading; nullptr (and LastError()) on failure.
  virtual std::unique_ptr<LineReader> OpenForReading(const std::string& path) = 0;
  // Opens a text file for writing; nullptr (and LastError()) on failure.
  virtual std::unique_ptr<TextWriter> OpenForWriting(const std::string& path,
                                                     WriteMode mode) = 0;
  // Creates `path` for writing, only when no file of that name exists, as a
  // temporary file written for `output`: until Remove or Rename takes it,
  // an interrupt of the run removes it and names `output` as not written.
  // nullptr (and LastError()) on failure.
  virtual std::unique_ptr<TextWriter> CreateTemporary(const std::string& path,
                                                      const std::string& output) = 0;
  // Appends the bytes of the file `path` to those written to `to` (what it
  // buffers first). False on failure: with LastError() when `path` could
  // not be opened or read, with to.error() when writing failed. The disk's
  // files copy without passing the bytes through the program where the
  // system allows it; here they are read in chunks.
  virtual bool AppendFileTo(const std::string& path, TextWriter& to);
  // Renames the file `from` to `to`, replacing a file `to` in one step,
  // unless that one may not be written (EACCES: a read-only output stays
  // protected, as Windows keeps it); false (and LastError()) on failure,
  // with both left as they were.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // The canonical absolute form of a path that need not exist; "" for "".
  virtual std::string CanonicalPath(const std::string& path) = 0;
  // True when both paths name the same existing file.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // The names of the entries of a directory ("" is the current one),
  // sorted; none when it cannot be read. LastError() is 0 after a read.
  virtual std::vector<std::string> ListDirectory(const std::string& path) = 0;
  // What `path` names, links followed; kFile is a regular file only. Asks
  // without opening, so a named pipe is never waited on.
  virtual PathKind KindOf(const std::string& path) = 0;
  // A key of the file or directory `path` names, equal for two paths
  // exactly when they name the same one (hard and symbolic links too); ""
  // when it names nothing.
  virtual std::string IdentityKey(const std::string& path) = 0;
  // Makes the directory `path` and its missing parents; false (and
  // LastError()) when it cannot.
  virtual bool MakeDirectories(const std::string& path) = 0;
  // errno of the last failed operation.
  int LastError() const { return last_error_; }

 protected:
  int last_error_ = 0;
};

// The real files, relative names resolved against the current directory.
class DiskFileSystem : public FileSystem {
 public:
  bool IsFile(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  bool Remove(const std::string& path) override;
  std::unique_ptr<LineReader> OpenForReading(const std::string& path) override;
  std::unique_ptr<TextWriter> OpenForWriting(const std::string& path, WriteMode mode) override;
  std::unique_ptr<TextWriter> CreateTemporary(const std::string& path,
                                              const std::string& output) override;
  bool AppendFileTo(const std::string& path, TextWriter& to) override;
  bool Rename(const std::string& from, const std::string& to) override;
  std::string CanonicalPath(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  std::vector<std::string> ListDirectory(const std::string& path) override;
  PathKind KindOf(const std::string& path) override;
  std::string IdentityKey(const std::string& path) override;
  bool MakeDirectories(const std::string& path) override;

 private:
  // Reads the open descriptor `from` to its end, in chunks of its size up
  // to 1 MiB, and writes the bytes to `to` as they stand; false on failure,
  // with last_error_ for a failed read or to.error() for a failed write.
  bool CopyByReading(int from, TextWriter& to);
};

}  // namespace verto

#endif  // VERTO_PLATFORM_FILE_SYSTEM_H_
