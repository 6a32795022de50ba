#include "run/includes.h"

#include <vector>

#include "core/text.h"
#include "platform/path_syntax.h"

namespace verto {

std::string FindIncludeFile(FileSystem& files, const std::string& includingFile,
                            const std::string& name) {
  std::string directory = DirectoryPart(includingFile);
  // The parts of the name; a drive or a root is no part of "beside".
  std::string path = ReplaceAll(name, "\\", "/");
  if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  if (parts.empty()) return "";
  std::string found = directory;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::string match;
    if (parts[i] == "..") {
      match = "..";
    } else {
      const std::string wanted = UpperCase(parts[i]);
      for (const std::string& entry : files.ListDirectory(found)) {
        if (UpperCase(entry) != wanted) continue;
        if (match.empty() || entry == parts[i]) match = entry;  // the exact spelling first
      }
      if (match.empty()) return "";
    }
    found = JoinPath(found, match);
    // Only a regular file: a named pipe would be waited on when opened.
    if (last ? files.KindOf(found) != PathKind::kFile : !files.IsDirectory(found)) return "";
  }
  return found;
}

}  // namespace verto
