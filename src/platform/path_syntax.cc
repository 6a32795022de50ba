#include "platform/path_syntax.h"

#include <algorithm>

namespace verto {

bool IsPathSeparator(char c) { return PathSeparators().find(c) != std::string_view::npos; }

std::string FileNamePart(const std::string& path) {
  size_t start = RootLength(path);
  size_t slash = path.find_last_of(PathSeparators());
  if (slash != std::string::npos && slash + 1 > start) start = slash + 1;
  return path.substr(start);
}

std::string DirectoryPart(const std::string& path) {
  const size_t root = RootLength(path);
  const size_t slash = path.find_last_of(PathSeparators());
  if (slash == std::string::npos || slash < root) return path.substr(0, root);
  return path.substr(0, std::max(slash, root));
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  // A root ("/", "C:") or a drive alone ("C:", the current directory of
  // drive C) takes the name directly.
  if (RootLength(directory) == directory.size()) return directory + name;
  // So does a directory written with its separator at the end.
  if (IsPathSeparator(directory.back())) return directory + name;
  return directory + PreferredSeparator() + name;
}

}  // namespace verto
