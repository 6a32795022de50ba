// The sources of the command line: what each argument names, and the files
// a -r folder stands for.
#ifndef VERTO_RUN_SOURCES_H_
#define VERTO_RUN_SOURCES_H_

#include <string>
#include <vector>

#include "run/run_context.h"

namespace verto {

// Looks at what each source argument names, without opening it (a named
// pipe is refused, not waited on): a missing one, a folder without -r, a
// pipe, a device or any other non-regular file is named with why, and then
// the run ends (RunEnd 2). Otherwise gives, for each, whether it is a
// folder that -r expands.
std::vector<bool> CheckSourceArguments(RunContext& run, const std::vector<std::string>& given);
// Sets run.sources from the arguments, each -r folder replaced by the
// *.BAS files under it (recorded in run.treeSources), the TO directory left
// out; ends the run (RunEnd 2), after saying why, when a folder holds none
// or cannot be read.
void SetSources(RunContext& run, const std::vector<std::string>& given,
                const std::vector<bool>& folders);

}  // namespace verto

#endif  // VERTO_RUN_SOURCES_H_
