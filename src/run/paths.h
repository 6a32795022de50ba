// File names: the TO directory's full path, the source's bare name, and
// fresh names for the temporary files written beside an output.
#ifndef VERTO_RUN_PATHS_H_
#define VERTO_RUN_PATHS_H_

#include <memory>
#include <string>

#include "platform/path_syntax.h"
#include "platform/text_file.h"
#include "run/run_context.h"

namespace verto {

// The canonical absolute path of `path` (which is normalised in place:
// doubled separators become single); "" when it cannot be resolved.
std::string FullPathName(RunContext& run, std::string& path);
// The name without directories and without extension.
std::string BaseName(const std::string& name);
// A name of eight capital letters that no file in `folder` ("" for the
// current directory) has, as a path in that folder; "" after 100000 tries.
std::string UniqueFileName(RunContext& run, const std::string& folder);
// Creates a temporary file of a fresh eight-letter name in the folder of
// `output`, written for it, and sets `name` to its path. nullptr, with
// `name` "" and the system's error number in `error`, when none could be
// made.
std::unique_ptr<TextWriter> CreateTemporaryBeside(RunContext& run, const std::string& output,
                                                  std::string& name, int& error);

}  // namespace verto

#endif  // VERTO_RUN_PATHS_H_
