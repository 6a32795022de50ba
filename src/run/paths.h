// File names: the TO directory's full path and the source's bare name.
#ifndef VERTO_RUN_PATHS_H_
#define VERTO_RUN_PATHS_H_

#include <string>

#include "platform/path_syntax.h"
#include "run/run_context.h"

namespace verto {

// The canonical absolute path of `path` (which is normalised in place:
// doubled separators become single); "" when it cannot be resolved.
std::string FullPathName(RunContext& run, std::string& path);
// The name without directories and without extension.
std::string BaseName(const std::string& name);

}  // namespace verto

#endif  // VERTO_RUN_PATHS_H_
