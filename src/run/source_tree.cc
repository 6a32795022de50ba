#include "run/source_tree.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "core/text.h"
#include "run/paths.h"

namespace verto {

bool IsBasicSourceName(const std::string& name) {
  return name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".BAS";
}

SourceTree FindTreeSources(FileSystem& files, const std::string& root,
                           const std::string& skipKey) {
  SourceTree tree;
  // Folders are walked depth first in the order of their names, so a
  // folder reached twice is walked at the first of its paths.
  std::set<std::string> walked;
  // Folders still to read: the path on disk and the path below the root.
  std::vector<std::pair<std::string, std::string>> pending{{root, ""}};
  while (!pending.empty()) {
    auto [folder, below] = std::move(pending.back());
    pending.pop_back();
    const std::string key = files.IdentityKey(folder);
    if (key.empty() || (key == skipKey && !below.empty()) || !walked.insert(key).second) continue;
    std::vector<std::string> names = files.ListDirectory(folder);
    if (files.LastError() != 0) {
      tree.problems.push_back(folder + ": cannot read the folder: " +
                              std::strerror(files.LastError()));
      continue;
    }
    const size_t firstChild = pending.size();
    for (const std::string& name : names) {
      if (name.empty() || name[0] == '.') continue;
      const std::string path = JoinPath(folder, name);
      const std::string relative = JoinPath(below, name);
      switch (files.KindOf(path)) {
        case PathKind::kDirectory: pending.emplace_back(path, relative); break;
        case PathKind::kMissing: break;  // a dangling link
        default:
          if (IsBasicSourceName(name)) tree.files.push_back(relative);
      }
    }
    std::reverse(pending.begin() + static_cast<long>(firstChild), pending.end());
  }
  std::sort(tree.files.begin(), tree.files.end());
  return tree;
}

}  // namespace verto
