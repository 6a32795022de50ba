/*
 * Path handling that mostly works on the text alone; only the canonical path and the unique name
 * ask the file system. BaseName cuts at either separator, while the functions that split and join
 * folders know only "/".
 */
#include "run/paths.h"

#include "core/text.h"

namespace verto {

std::string FullPathName(RunContext& run, std::string& path) {
  // The caller's string is changed here even when the path then proves unresolvable.
  path = ReplaceAll(path, "\\\\", "\\");
  path = ReplaceAll(path, "//", "/");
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
  // The cut is at the first dot, so LIB.OLD.BAS gives LIB.
  size_t dot = part.find('.');
  return dot == std::string::npos ? part : part.substr(0, dot);
}

std::string FileNamePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryPart(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // The root already ends in a slash, so "/" and "a" join to "/a", not "//a".
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string UniqueFileName(RunContext& run) {
  std::uniform_int_distribution<int> letter('A', 'Z');
  for (long attempt = 1;; ++attempt) {
    std::string name(8, 'A');
    for (char& c : name) c = static_cast<char>(letter(run.ctx.random));
    // Reached with the 100001st draw, which is thrown away; the caller has to handle the empty
    // name.
    if (attempt > 100000) {
      run.console.Err("Can't Create Unique File Name !\n");
      return "";
    }
    if (!run.files.IsFile(name) && !run.files.IsDirectory(name)) return name;
  }
}

}  // namespace verto
