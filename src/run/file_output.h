// The file being converted, from its start to its end: its row of the
// closing table, the lines of its source (with --diff a copy of their
// bytes, a byte order mark left out), and at the end its output written
// whole, or its diff shown.
#ifndef VERTO_RUN_FILE_OUTPUT_H_
#define VERTO_RUN_FILE_OUTPUT_H_

#include <memory>
#include <string>

#include "platform/text_file.h"
#include "run/binary_source.h"
#include "run/run_context.h"

namespace verto {

// Starts the conversion of a file and its row of the closing table.
FileOutput& OpenFile(RunContext& run, const std::string& source, const std::string& output,
                     const std::string& includedBy);
// Ends the conversion of the current file: its row gets its counts, and
// the file that named it (if any) is the current one again.
void CloseFile(RunContext& run);
// The lines of the source `text` for its conversion into `out`: with --diff
// a copy of its bytes is kept for the diff; a byte order mark is left out.
std::unique_ptr<LineReader> StartSourceLines(RunContext& run, SourceText& text, FileOutput& out);
// Fails the conversion after a failed read of `source`, with the system's
// words for its error.
[[noreturn]] void FailToRead(LineReader& source);
// Writes the file's output, or for --diff shows its changes, unless an
// earlier conversion of this run wrote that file; lists its notes for
// --notes. A source's output has the support lines at its head (`head`).
void FinishFile(RunContext& run, FileOutput& out, bool head);

}  // namespace verto

#endif  // VERTO_RUN_FILE_OUTPUT_H_
