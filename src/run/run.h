// One run of the converter, from the command line to the exit status.
#ifndef VERTO_RUN_RUN_H_
#define VERTO_RUN_RUN_H_

#include <string>
#include <vector>

#include "core/run_error.h"
#include "run/run_context.h"

namespace verto {

// Runs the whole sequence for the arguments (without the program name);
// `homeVariable` is the value of VERTO ("" when unset) and `defaultHome`
// the directory used when it is empty. Returns the exit status.
int RunVerto(RunContext& run, const std::vector<std::string>& args,
             const std::string& homeVariable, const std::string& defaultHome);
// Prints the error report and removes the run's temporary files.
void HandleRunError(RunContext& run, const RunError& error);

}  // namespace verto

#endif  // VERTO_RUN_RUN_H_
