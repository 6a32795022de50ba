// The command line: switches, the source file name and the TO directory.
#ifndef VERTO_RUN_COMMAND_LINE_H_
#define VERTO_RUN_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "run/run_context.h"

namespace verto {

inline constexpr const char* kVersionLine = "VERTO Version 2";
// The command line in one line, for a refusal.
inline constexpr const char* kShortUsage =
    "Usage: verto [switches] [options] SOURCE... [TO DIRECTORY]";

// Sets the switches, the options, the sources and outputDirectory from the
// arguments, or ends the run (RunEnd) with the usage text or a message.
void ReadCommandLine(RunContext& run, std::vector<std::string> args);
// The usage text, one line per entry.
std::vector<std::string> UsageLines();
// Prints the usage text (to standard error when `to_error`; to standard
// output with the options' lines after it) and ends the run with `status`.
[[noreturn]] void ShowUsage(RunContext& run, int status, bool to_error);
// The two credit lines of the banner and the usage text.
std::vector<std::string> CreditLines();

}  // namespace verto

#endif  // VERTO_RUN_COMMAND_LINE_H_
