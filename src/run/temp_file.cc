#include "run/temp_file.h"

#include <cerrno>

#include "platform/path_syntax.h"

namespace verto {

std::string UniqueFileName(FileSystem& files, Console& console, std::mt19937& random,
                           const std::string& folder) {
  std::uniform_int_distribution<int> letter('A', 'Z');
  for (long attempt = 1;; ++attempt) {
    std::string name(8, 'A');
    for (char& c : name) c = static_cast<char>(letter(random));
    if (attempt > 100000) {
      console.Err("Can't Create Unique File Name !\n");
      return "";
    }
    std::string path = JoinPath(folder, name);
    // One look at the name: nothing of any kind may stand there.
    if (files.KindOf(path) == PathKind::kMissing) return path;
  }
}

bool TempFile::Create(FileSystem& files, Console& console, std::mt19937& random,
                      const std::string& target) {
  Discard();
  files_ = &files;
  target_ = target;
  const std::string folder = DirectoryPart(target);
  error_ = EEXIST;
  // A name free when drawn may be taken by another run before it is made.
  for (int attempt = 0; attempt < 100 && error_ == EEXIST; ++attempt) {
    std::string name = UniqueFileName(files, console, random, folder);
    if (name.empty()) break;
    writer_ = files.CreateTemporary(name, target);
    if (writer_) {
      error_ = 0;
      path_ = std::move(name);
      return true;
    }
    error_ = files.LastError();
  }
  return false;
}

bool TempFile::Close() {
  if (!writer_) return true;
  const bool ok = writer_->Close();
  if (!ok) error_ = writer_->error();
  writer_.reset();
  return ok;
}

bool TempFile::Commit() {
  if (!Close()) return false;
  if (!files_->Rename(path_, target_)) {
    error_ = files_->LastError();
    return false;
  }
  path_.clear();
  return true;
}

void TempFile::Discard() {
  // Closed first: a file still open cannot be removed on every system.
  writer_.reset();
  if (path_.empty()) return;
  files_->Remove(path_);
  path_.clear();
}

}  // namespace verto
