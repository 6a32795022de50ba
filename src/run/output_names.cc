#include "run/output_names.h"

#include "platform/path_syntax.h"
#include "run/paths.h"

namespace verto {

bool OutputIsSource(RunContext& run, const std::string& source, const std::string& output) {
  if (run.files.SameFile(source, output)) return true;
  return run.files.CanonicalPath(source) == run.files.CanonicalPath(output);
}

std::string OutputFileName(const RunContext& run, const std::string& fileName) {
  // A file found under a -r folder keeps its place below the TO directory;
  // without TO its output goes beside it.
  auto tree = run.treeSources.find(fileName);
  if (tree != run.treeSources.end()) {
    if (!run.outputDirectory.empty()) return JoinPath(run.outputDirectory, tree->second);
    return JoinPath(DirectoryPart(fileName), BaseName(fileName) + ".VRT");
  }
  if (!run.outputDirectory.empty()) return JoinPath(run.outputDirectory, FileNamePart(fileName));
  return BaseName(fileName) + ".VRT";
}

}  // namespace verto
