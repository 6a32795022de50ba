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

// What CopyUntouchedLines did.
struct CopiedLines {
  size_t bytes = 0;  // of the lines it wrote, their line ends included
  long lines = 0;    // how many lines that is
  // When the line after them is whole in the bytes and a rewrite may
  // touch it (nextBytes is not 0): that line, without its line end, to be
  // cut into tokens without being tried again, and its bytes with the
  // line end.
  std::string_view next;
  size_t nextBytes = 0;
};

// Writes the source lines at the start of `bytes` (as read, from the start
// of a line, line ends included) as TokenizeSourceLine would, while each
// is blank or copied as it stands by CopyUntouchedLine, ends in `bytes`
// (by CR LF, LF, or CR with a byte after it) and holds no Ctrl-Z; stops
// before any other line, and once the output lines hold `flushBytes`.
// Counts the lines in FileState::lineCounter as TokenizeSourceLine does.
// Most lines of a program take this way, with the word test's filters
// looked up once and the lines that come out as they went in copied in
// one piece.
// A line-end byte (CR, LF or Ctrl-Z) must stand right after `bytes`, where
// the walk over a line stops at the latest.
CopiedLines CopyUntouchedLines(Context& ctx, std::string_view bytes, size_t flushBytes);

}  // namespace verto

#endif  // VERTO_READER_UNTOUCHED_LINE_H_
