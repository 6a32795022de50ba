#include "run/paths.h"

#include "core/text.h"

namespace verto {

std::string FullPathName(RunContext& run, std::string& path) {
  // Doubled separators become single, but for the two that open a network
  // path where the system has them (\\server\share on Windows).
  const bool network = path.size() > 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) &&
                       RootLength(path) > 2;
  const size_t keep = network ? 2 : 0;
  std::string rest = ReplaceAll(path.substr(keep), "\\\\", "\\");
  path = path.substr(0, keep) + ReplaceAll(rest, "//", "/");
  return run.files.CanonicalPath(path);
}

std::string BaseName(const std::string& name) {
  if (name.empty()) return "";
  std::string text = ReplaceAll(name, "..", "");
  size_t back = text.rfind('\\');
  size_t forward = text.rfind('/');
  size_t start = 0;
  if (back != std::string::npos) start = back + 1;
  if (forward != std::string::npos && forward + 1 > start) start = forward + 1;
  std::string part = text.substr(start);
  size_t dot = part.find('.');
  return dot == std::string::npos ? part : part.substr(0, dot);
}

}  // namespace verto
