// The work file of the file being converted: its output lines as they are
// handed out, beside its output, until the output is assembled.
#ifndef VERTO_RUN_WORK_FILE_H_
#define VERTO_RUN_WORK_FILE_H_

#include <cstddef>
#include <string>

#include "run/run_context.h"

namespace verto {

// The waiting output lines go to the work file once they hold this many
// bytes after a source line: enough for the work file to take them in one
// write, without a copy.
constexpr size_t kFlushBytes = 256u << 10;

// Makes the folder of a tree source's output when it is missing.
void MakeOutputFolder(RunContext& run, const std::string& output);
// Creates the work file of the file being converted, beside its output, so
// that a folder that takes the output takes it too.
void OpenWorkFile(RunContext& run);
// Closes the work file of the file being converted (nothing for --diff).
void CloseWorkFile(RunContext& run);
// Appends the waiting output lines to the work file (for --diff, to the
// output's bytes in memory) and empties the list.
void FlushOutputLines(RunContext& run);

}  // namespace verto

#endif  // VERTO_RUN_WORK_FILE_H_
