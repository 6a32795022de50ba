// Where the output lines of the file being converted wait, as they are
// handed out, until the output is assembled: in memory up to the run's
// budget, past it in a work file beside the output.
#ifndef VERTO_RUN_WORK_FILE_H_
#define VERTO_RUN_WORK_FILE_H_

#include <cstddef>
#include <string>

#include "run/run_context.h"

namespace verto {

// The waiting output lines are handed out once they hold this many bytes
// after a source line: a work file takes them in one write, without a copy.
// A little under 256 KiB, so that a hand-out and the bytes of the line that
// passes the mark fit the held output's first block, and eight of them a
// large block: the lines waiting when a block's room runs out, which move
// to the next block, are then few.
constexpr size_t kFlushBytes = 252u << 10;

// Makes the folder of a tree source's output when it is missing.
void MakeOutputFolder(RunContext& run, const std::string& output);
// Creates the output's temporary file of the file being converted, beside
// its output, so that a folder that cannot take the output fails the file
// before it is converted.
void StartOutputFile(RunContext& run);
// Closes the work file of the file being converted, if it has one.
void CloseWorkFile(RunContext& run);
// Hands the waiting output lines out (to memory, or to the work file once
// the memory budget is spent; for --diff, to the output's bytes in memory)
// and empties the list.
void FlushOutputLines(RunContext& run);

}  // namespace verto

#endif  // VERTO_RUN_WORK_FILE_H_
