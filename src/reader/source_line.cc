#include "reader/source_line.h"

#include "core/text.h"
#include "core/token_list.h"
#include "reader/tokenizer.h"
#include "reader/untouched_line.h"

namespace verto {

bool TokenizeSourceLine(Context& ctx, std::string_view line, LineSource* source, bool tryCopy) {
  ctx.line = LineState();
  const size_t n = static_cast<size_t>(FirstNonBlank(line) - 1);
  size_t end = line.size();
  while (end > n && IsBlankOrTab(line[end - 1])) --end;
  const std::string_view trimmed(line.data() + n, end - n);
  if (trimmed.empty()) {
    // A blank line becomes a line of one blank.
    EmitLine(ctx, " ");
    return false;
  }
  ctx.text.tokens.clear();
  ++ctx.file.lineCounter;
  // The copy writes the indentation from the line itself, next to the text.
  const std::string_view indentation(line.data(), n);
  if (tryCopy && ctx.run.copyUntouchedLines && CopyUntouchedLine(ctx, indentation, trimmed)) return false;
  ctx.text.indentation.assign(indentation);
  ctx.text.sourceLineText.reserve(trimmed.size() + 2);
  ctx.text.sourceLineText.assign(" ");
  ctx.text.sourceLineText.append(trimmed);
  ctx.text.sourceLineText.push_back(':');
  TokenizeLine(ctx, source);
  return true;
}

}  // namespace verto
