// One run of the converter, from the command line to the exit status.
#ifndef VERTO_STARTUP_RUN_H_
#define VERTO_STARTUP_RUN_H_

#include <string>
#include <vector>

#include "core/context.h"
#include "startup/run_error.h"

namespace verto {

// Runs the whole sequence for the arguments (without the program name);
// `homeVariable` is the value of VERTO ("" when unset) and `defaultHome`
// the directory used when it is empty. Returns the exit status.
int RunVerto(Context& ctx, const std::vector<std::string>& args, const std::string& homeVariable,
             const std::string& defaultHome);
// Prints the error report and removes the run's temporary files.
void HandleRunError(Context& ctx, const RunError& error);

}  // namespace verto

#endif  // VERTO_STARTUP_RUN_H_
