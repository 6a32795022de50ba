#include "reader/source_line.h"

#include "core/text.h"
#include "core/token_list.h"
#include "reader/tokenizer.h"

namespace verto {

int FirstNonBlank(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlankOrTab(text[i])) ++i;
  return static_cast<int>(i) + 1;
}

bool TokenizeSourceLine(Context& ctx, const std::string& line, LineSource* source) {
  ctx.tokenCount = 0;
  ctx.deferredLinePending = 0;
  ctx.deferredLines.clear();
  ctx.sharedDeferredIndex = -1;
  ctx.colonCount = 0;
  ctx.includeRequest.clear();
  ctx.indentation.clear();
  int n = FirstNonBlank(line) - 1;
  if (n != 0) ctx.indentation = line.substr(0, static_cast<size_t>(n));
  std::string_view trimmed = TrimBlanksAndTabs(line);
  if (trimmed.empty()) {
    // A blank line becomes a line of one blank.
    EmitLine(ctx, " ");
    return false;
  }
  ctx.tokens.clear();
  ++ctx.lineCounter;
  ctx.sourceLineText.reserve(trimmed.size() + 2);
  ctx.sourceLineText.assign(" ");
  ctx.sourceLineText.append(trimmed);
  ctx.sourceLineText.push_back(':');
  TokenizeLine(ctx, source);
  return true;
}

}  // namespace verto
