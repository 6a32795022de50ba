/*
 * Tidies paths, reduces file names to a bare stem and creates temporary files under random names.
 * CreateTemporaryBeside draws its candidates from UniqueFileName, and both report failure through
 * an empty name. Each draw advances the run's random generator.
 */
#include "run/paths.h"

#include <cerrno>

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
  // Drops ".." even inside a name, and the cut below is at the first dot, not the last:
  // "../PROG.V2.BAS" gives "PROG", "A..B.BAS" gives "AB".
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

std::string UniqueFileName(RunContext& run, const std::string& folder) {
  std::uniform_int_distribution<int> letter('A', 'Z');
  for (long attempt = 1;; ++attempt) {
    std::string name(8, 'A');
    for (char& c : name) c = static_cast<char>(letter(run.ctx.run.random));
    // Up to 100000 names are tested; the one drawn after that is dropped.
    if (attempt > 100000) {
      run.console.Err("Can't Create Unique File Name !\n");
      return "";
    }
    std::string path = JoinPath(folder, name);
    if (!run.files.IsFile(path) && !run.files.IsDirectory(path)) return path;
  }
}

std::unique_ptr<TextWriter> CreateTemporaryBeside(RunContext& run, const std::string& output,
                                                  std::string& name, int& error) {
  const std::string folder = DirectoryPart(output);
  // Lets the loop start, and stays as the result when UniqueFileName finds no name.
  error = EEXIST;
  // A name free when drawn may be taken by another run before it is made.
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    name = UniqueFileName(run, folder);
    if (name.empty()) break;
    auto writer = run.files.CreateTemporary(name, output);
    if (writer) {
      error = 0;
      return writer;
    }
    // Only EEXIST earns another draw; a different error ends the loop at once and reaches the
    // caller.
    error = run.files.LastError();
  }
  name.clear();
  return nullptr;
}

}  // namespace verto
