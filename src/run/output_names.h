// Where a source's output goes: its name with or without TO, and whether
// that would be the source itself.
#ifndef VERTO_RUN_OUTPUT_NAMES_H_
#define VERTO_RUN_OUTPUT_NAMES_H_

#include <string>

#include "run/run_context.h"

namespace verto {

// The name of the output file for `fileName`, with or without TO.
std::string OutputFileName(const RunContext& run, const std::string& fileName);
// True when writing `output` would overwrite the source file itself.
bool OutputIsSource(RunContext& run, const std::string& source, const std::string& output);

}  // namespace verto

#endif  // VERTO_RUN_OUTPUT_NAMES_H_
