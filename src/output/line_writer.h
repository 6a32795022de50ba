// Joins a converted line's tokens into output lines of at most 240
// characters: continuation marks, cut string literals, re-laid DATA and
// wrapped comments.
#ifndef VERTO_OUTPUT_LINE_WRITER_H_
#define VERTO_OUTPUT_LINE_WRITER_H_

#include <string>

#include "core/context.h"

namespace verto {

// Writes tokens 1 to tokenCount, then the deferred lines, to the output
// line list.
void WriteConvertedLine(Context& ctx);
// The text without one trailing comma, then without one leading comma.
std::string StripOuterCommas(std::string text);

}  // namespace verto

#endif  // VERTO_OUTPUT_LINE_WRITER_H_
