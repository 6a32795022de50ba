// The support lines that head the output file (its header, the notes the
// rewrites asked for, the fragments they need), the QBABSOLUTE routine
// after the program, and the assembly of the output file.
#ifndef VERTO_RUN_SUPPORT_FILE_H_
#define VERTO_RUN_SUPPORT_FILE_H_

#include <functional>
#include <string>
#include <vector>

#include "run/run_context.h"
#include "run/temp_file.h"

namespace verto {

// Ends the run for a failed file operation: "ACTION NAME: " and the system's
// words for `err`, with the exit status that `err` calls for.
[[noreturn]] void FileFailure(int site, const std::string& action, const std::string& name, int err);

// Starts the support lines with the five header lines for `sourceName`,
// and after its date line `readFrom` when given (the form a binary save's
// text was read from).
void WriteSupportHeader(RunContext& run, const std::string& sourceName, const std::string& readFrom = "");
// The $LINK and $INCLUDE lines of the graphics library, once per run, when
// /SCREEN13 or graphics support for other modes is on.
void WriteGraphicsLibraryLines(RunContext& run);
// TYPE QbString (and TYPE PdsString) when a call rewrite used them.
void WriteQbStringType(Context& ctx);
// The register-number equates when a register rewrite happened.
void WriteRegisterEquates(Context& ctx);
// The 26 lines of the QBABSOLUTE routine.
const std::vector<std::string>& AbsoluteRoutineLines();
// Creates `temporary` for `output`, beside it; fails the run ("cannot
// create the `what` OUTPUT") when it cannot be made.
void CreateOutputTemporary(RunContext& run, TempFile& temporary, const std::string& output,
                           const std::string& what);
// Writes `output` whole: `fill` writes its bytes into a temporary file
// beside it, which then replaces it. On a failure (reported as "cannot ...
// the `what` OUTPUT") the file is as it was and the temporary file is gone.
void WriteWholeFile(RunContext& run, const std::string& output, const std::string& what,
                    const std::function<void(TextWriter&)>& fill);

// Writes the output of `out` whole from `head` (the support lines of a
// source), the bytes it holds in memory and its work file, which it
// removes: into its temporary file, which then replaces the output. On a
// failure the output is as it was, and the temporary files are left to
// `out`, whose discarding removes them.
void AssembleOutputFile(RunContext& run, const std::vector<std::string>& head, FileOutput& out);

}  // namespace verto

#endif  // VERTO_RUN_SUPPORT_FILE_H_
