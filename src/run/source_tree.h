// The sources a folder stands for with -r: every *.BAS file under it.
#ifndef VERTO_RUN_SOURCE_TREE_H_
#define VERTO_RUN_SOURCE_TREE_H_

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace verto {

struct SourceTree {
  std::vector<std::string> files;     // paths below the folder, sorted bytewise
  std::vector<std::string> problems;  // folders that could not be read, and why
};

// True when `name` ends in ".BAS" in any letter case.
bool IsBasicSourceName(const std::string& name);
// The files named *.BAS (any letter case) under the folder `root`, links
// followed. Hidden entries (a name starting with ".") and a folder below
// the root whose IdentityKey is `skipKey` (the TO directory) are left out;
// a folder reached again (a loop of links, or two paths to one folder) is
// walked once, at its first path in the order of names.
SourceTree FindTreeSources(FileSystem& files, const std::string& root,
                           const std::string& skipKey);

}  // namespace verto

#endif  // VERTO_RUN_SOURCE_TREE_H_
