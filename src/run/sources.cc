/*
 * Turns the source arguments into the list of files to convert, in two steps. CheckSourceArguments
 * judges each argument by its kind and gives one flag per argument; SetSources takes the same
 * arguments with those flags, matched by index, and expands the flagged folders. Both go through
 * all the arguments before they throw RunEnd, so one run names every bad source.
 */
#include "run/sources.h"

#include <utility>

#include "core/run_error.h"
#include "run/paths.h"
#include "run/source_tree.h"

namespace verto {

namespace {

// Why a source of this kind cannot be converted; "" when it can.
std::string SourceRefusal(const std::string& source, PathKind kind) {
  switch (kind) {
    case PathKind::kFile: return "";
    case PathKind::kMissing: return "Cannot find " + source;
    case PathKind::kDirectory:
      return "verto: " + source + ": is a directory; give -r to convert the .BAS files under it";
    case PathKind::kPipe: return "verto: " + source + ": is a pipe, not a regular file";
    case PathKind::kDevice: return "verto: " + source + ": is a device, not a regular file";
    case PathKind::kOther: break;
  }
  return "verto: " + source + ": is not a regular file";
}

// Adds the *.BAS files under `folder` to the sources; false, after saying
// why, when one of them or the folder cannot be converted.
bool AddTreeSources(RunContext& run, const std::string& folder, const std::string& skip) {
  SourceTree tree = FindTreeSources(run.files, folder, skip);
  bool ok = tree.problems.empty();
  for (const std::string& problem : tree.problems) run.console.Err("verto: " + problem + "\n");
  // A folder that could not be read has been reported just above, so only one read without
  // problems is said to hold no .BAS file.
  if (tree.files.empty() && ok) {
    run.console.Err("verto: " + folder + ": holds no .BAS file\n");
    return false;
  }
  for (std::string& relative : tree.files) {
    std::string path = JoinPath(folder, relative);
    // FindTreeSources goes by name and leaves out only folders and missing entries, so a pipe
    // called X.BAS gets this far and is refused here.
    std::string refusal = SourceRefusal(path, run.files.KindOf(path));
    if (!refusal.empty()) {
      run.console.Err(refusal + "\n");
      ok = false;
    }
    run.sources.push_back(path);
    run.treeSources.emplace(std::move(path), std::move(relative));
  }
  return ok;
}

}  // namespace

std::vector<bool> CheckSourceArguments(RunContext& run, const std::vector<std::string>& given) {
  bool refused = false;
  std::vector<bool> folders;
  for (const std::string& source : given) {
    const PathKind kind = run.files.KindOf(source);
    // Pushed before any refusal, so that the flags keep the positions of the arguments.
    folders.push_back(kind == PathKind::kDirectory && run.options.recursive);
    if (folders.back()) continue;
    std::string refusal = SourceRefusal(source, kind);
    if (refusal.empty()) continue;
    run.console.Err(refusal + "\n");
    refused = true;
  }
  if (refused) throw RunEnd(2);
  return folders;
}

void SetSources(RunContext& run, const std::vector<std::string>& given,
                const std::vector<bool>& folders) {
  run.sources.clear();
  run.treeSources.clear();
  // The key comes from run.outputDirectory, which must be set before this call for the TO
  // directory to be left out.
  const std::string skip =
      run.outputDirectory.empty() ? "" : run.files.IdentityKey(run.outputDirectory);
  bool refused = false;
  for (size_t i = 0; i < given.size(); ++i) {
    if (folders[i]) {
      // The call stands left of the || so that a later folder is still expanded and its problems
      // shown after an earlier one failed.
      refused = !AddTreeSources(run, given[i], skip) || refused;
    } else {
      run.sources.push_back(given[i]);
    }
  }
  if (refused) throw RunEnd(2);
}

}  // namespace verto
