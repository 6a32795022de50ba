// The copy of a line that no rewrite can touch: most lines of a program
// come out as they went in, and are copied without being cut into tokens.
#ifndef VERTO_READER_UNTOUCHED_LINE_H_
#define VERTO_READER_UNTOUCHED_LINE_H_

#include <string_view>

#include "core/context.h"

namespace verto {

// When the tokenizer, the statement conversion and the writer would write
// `text` (a source line without its indentation, blanks and tabs trimmed,
// not empty) as it stands, writes indentation + text as the writer would
// and returns true; otherwise changes nothing and returns false.
bool CopyUntouchedLine(Context& ctx, std::string_view indentation, std::string_view text);

}  // namespace verto

#endif  // VERTO_READER_UNTOUCHED_LINE_H_
