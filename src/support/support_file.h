// The support file "InitZ973.Ini": its header, the notes and fragments that
// rewrites ask for, the QBABSOLUTE routine, and the output file assembly.
#ifndef VERTO_SUPPORT_SUPPORT_FILE_H_
#define VERTO_SUPPORT_SUPPORT_FILE_H_

#include <string>
#include <vector>

#include "core/context.h"

namespace verto {

// Appends lines to the support file.
void AppendSupportLines(Context& ctx, const std::vector<std::string>& lines);
// Appends one line to the support file.
void AppendSupportLine(Context& ctx, const std::string& text);
// Creates the support file with its five header lines for `sourceName`.
void WriteSupportHeader(Context& ctx, const std::string& sourceName);
// The $LINK and $INCLUDE lines of the graphics library, once per run, when
// /SCREEN13 or graphics support for other modes is on.
void WriteGraphicsLibraryLines(Context& ctx);
// TYPE QbString (and TYPE PdsString) when a call rewrite used them.
void WriteQbStringType(Context& ctx);
// The register-number equates when a register rewrite happened.
void WriteRegisterEquates(Context& ctx);
// The 26 lines of the QBABSOLUTE routine.
const std::vector<std::string>& AbsoluteRoutineLines();
// Appends the QBABSOLUTE routine to the work file.
void WriteAbsoluteRoutine(Context& ctx);
// Creates the output file from the support file followed by the work file.
void AssembleOutputFile(Context& ctx, const std::string& support, const std::string& work,
                        const std::string& output);

}  // namespace verto

#endif  // VERTO_SUPPORT_SUPPORT_FILE_H_
