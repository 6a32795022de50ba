// The one owner of a temporary file: it is made under a fresh name beside
// the file it is written for (its target), written, and then either takes
// the target's name or is removed, whatever way the run leaves it.
#ifndef VERTO_RUN_TEMP_FILE_H_
#define VERTO_RUN_TEMP_FILE_H_

#include <memory>
#include <random>
#include <string>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

namespace verto {

// A name of eight capital letters drawn from `random` that no file in
// `folder` ("" for the current directory) has, as a path in that folder;
// "" (after saying so on `console`) after 100000 tries.
std::string UniqueFileName(FileSystem& files, Console& console, std::mt19937& random,
                           const std::string& folder);

// A temporary file on `files`. FileSystem::CreateTemporary registers it on
// disk with the interrupt registry, so that an interrupt removes it and
// names its target as not written; Commit's rename or the removal takes it
// off again. Until Commit succeeds the file is this object's: its
// destruction (an error thrown, an early return) closes and removes it.
class TempFile {
 public:
  TempFile() = default;
  ~TempFile() { Discard(); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Creates the file, open for writing, under a fresh eight-letter name in
  // the folder of `target`; a name free when drawn may be taken by another
  // run before it is made, so another is drawn then. False, with error()
  // (EEXIST when no free name was found), when none could be made.
  bool Create(FileSystem& files, Console& console, std::mt19937& random,
              const std::string& target);
  // True from Create until Commit or Discard: the file is there and ours.
  bool made() const { return !path_.empty(); }
  // True while the file is open for writing (from Create until Close).
  bool open() const { return writer_ != nullptr; }
  const std::string& path() const { return path_; }
  TextWriter& writer() { return *writer_; }
  // Writes out what is buffered and closes the file, which stays ours;
  // false, with error(), when any write failed.
  bool Close();
  // Closes the file and gives it the target's name, replacing the target
  // in one step; false, with error(), when a write or the rename failed
  // (the file is then still ours, to be removed).
  bool Commit();
  // Closes and removes the file (nothing when there is none).
  void Discard();
  // The system's error number of the last failure.
  int error() const { return error_; }

 private:
  FileSystem* files_ = nullptr;
  std::string path_;
  std::string target_;
  std::unique_ptr<TextWriter> writer_;
  int error_ = 0;
};

}  // namespace verto

#endif  // VERTO_RUN_TEMP_FILE_H_
