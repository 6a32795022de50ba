// File names: the TO directory's full path, the source's bare name, and a
// fresh name for the work file.
#ifndef VERTO_RUN_PATHS_H_
#define VERTO_RUN_PATHS_H_

#include <string>

#include "run/run_context.h"

namespace verto {

// The canonical absolute path of `path` (which is normalised in place:
// doubled separators become single); "" when it cannot be resolved.
std::string FullPathName(RunContext& run, std::string& path);
// The name without directories and without extension.
std::string BaseName(const std::string& name);
// The name without its directories (the part after the last "/").
std::string FileNamePart(const std::string& path);
// The folder part of a path: before the last "/" ("/" for a file in the
// root, "" for a bare name).
std::string DirectoryPart(const std::string& path);
// `name` in the folder `folder` ("" is the current one).
std::string JoinPath(const std::string& folder, const std::string& name);
// A name of eight capital letters that no file in the current directory
// has, or "" after 100000 tries.
std::string UniqueFileName(RunContext& run);

}  // namespace verto

#endif  // VERTO_RUN_PATHS_H_
