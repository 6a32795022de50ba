// The conversion of one source file: naming the output, reading the source
// line by line, and assembling the output file at the end.
#ifndef VERTO_READER_DRIVER_H_
#define VERTO_READER_DRIVER_H_

#include <string>

#include "core/context.h"

namespace verto {

// Converts the source file `fileName` into its output file.
void ConvertFile(Context& ctx, std::string fileName);
// Reads one physical source line into the token list and converts its
// statements (continuation lines are read from ctx.source); a blank line
// becomes the output line " " and gives false.
bool TokenizeSourceLine(Context& ctx, const std::string& line);
// Converts one physical source line (continuation lines are read from
// ctx.source) and writes it to the output line list.
void ConvertSourceLine(Context& ctx, const std::string& line);
// Ends the run when the source is in QuickBASIC's binary save format.
void CheckAsciiSource(Context& ctx, const std::string& fileName);
// The 1-based position of the first character that is neither a blank nor a
// tab; the length plus 1 when there is none; 1 for an empty text.
int FirstNonBlank(const std::string& text);
// Appends the waiting output lines to the work file and empties the list.
void FlushOutputLines(Context& ctx);
// The name of the output file for `fileName`, with or without TO.
std::string OutputFileName(const Context& ctx, const std::string& fileName);

}  // namespace verto

#endif  // VERTO_READER_DRIVER_H_
