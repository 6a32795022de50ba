// One physical source line on its way in: its indentation, the text the
// scan reads, and its tokens with every statement converted.
#ifndef VERTO_READER_SOURCE_LINE_H_
#define VERTO_READER_SOURCE_LINE_H_

#include <string>
#include <string_view>

#include "core/context.h"
#include "core/text.h"
#include "reader/line_source.h"

namespace verto {

// Reads one physical source line into the token list and converts its
// statements; continuation lines come from `source` (may be null when
// there are none). Gives false when the line is written already: a blank
// line becomes the output line " ", and a line that no rewrite can touch
// is copied as it stands (when copyUntouchedLines is on). `line` is not
// read once the continuation lines are: it may view the buffer of the
// reader they come from. ctx.text.indentation is set for a line that is cut
// into tokens, and only for such a line. `tryCopy` false: the line is not
// tried by the copy (CopyUntouchedLines found that it would not take it).
bool TokenizeSourceLine(Context& ctx, std::string_view line, LineSource* source,
                        bool tryCopy = true);
// The 1-based position of the first character that is neither a blank nor a
// tab; the length plus 1 when there is none; 1 for an empty text. Inline:
// every source line asks it.
inline int FirstNonBlank(std::string_view text) {
  size_t i = LeadingSpaces(text);
  while (i < text.size() && IsBlankOrTab(text[i])) ++i;
  return static_cast<int>(i) + 1;
}

}  // namespace verto

#endif  // VERTO_READER_SOURCE_LINE_H_
