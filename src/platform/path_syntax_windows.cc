#include "platform/path_syntax.h"

namespace verto {

std::string_view PathSeparators() { return "\\/"; }

char PreferredSeparator() { return '\\'; }

size_t RootLength(std::string_view path) {
  auto separator = [&](size_t i) { return i < path.size() && (path[i] == '\\' || path[i] == '/'); };
  // "\\server\share\" (and "\\?\C:\"): the root runs past the share's name.
  if (separator(0) && separator(1)) {
    size_t i = 2;
    for (int part = 0; part < 2; ++part) {
      while (i < path.size() && !separator(i)) ++i;
      if (i < path.size()) ++i;
    }
    return i;
  }
  if (separator(0)) return 1;  // "\x": the root of the current drive
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (!drive) return 0;
  return separator(2) ? 3 : 2;
}

std::string ComparablePath(const std::string& path) {
  std::string text = path;
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace verto
