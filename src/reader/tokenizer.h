// The statement tokenizer: cuts sourceLineText into tokens and has each
// statement converted as soon as it is complete.
#ifndef VERTO_READER_TOKENIZER_H_
#define VERTO_READER_TOKENIZER_H_

#include "core/context.h"
#include "reader/line_source.h"

namespace verto {

// The scan state of one call of TokenizeLine; positions are 1-based.
struct ScanState {
  int scanPosition = 0;
  int tokenStart = 1;
  bool wordPending = false;
  int statementStart = 1;
  bool lineDone = false;
  LineSource* source = nullptr;  // the following lines, for continuations
};

// Tokenizes sourceLineText, converting each statement at its end; a
// continuation reads the next line from `source`. On return tokenCount
// indexes the line's last token and a ":" follows it.
void TokenizeLine(Context& ctx, LineSource* source);
// Cuts the items of a DATA statement up to the next ":".
void TokenizeData(Context& ctx, ScanState& scan);
// StoreToken for every case: a token stored over an entry, or an empty one.
void StoreTokenAnywhere(Context& ctx, const ScanState& scan, int position, bool advance);
// Puts the text from the token start to `position` into tokens(tokenCount),
// advancing tokenCount when `advance`.
inline void StoreToken(Context& ctx, const ScanState& scan, int position, bool advance) {
  // Nearly every token is a piece that follows the last one stored: it is
  // appended here, without a call, the rest goes the general way.
  if (ctx.line.tokenCount >= 0 && static_cast<size_t>(ctx.line.tokenCount) == ctx.text.tokens.size() &&
      scan.tokenStart >= 1 && position >= scan.tokenStart) {
    ctx.text.tokens.PushPiece(static_cast<size_t>(scan.tokenStart) - 1,
                         static_cast<size_t>(position - scan.tokenStart) + 1);
    if (advance) ++ctx.line.tokenCount;
    return;
  }
  StoreTokenAnywhere(ctx, scan, position, advance);
}

}  // namespace verto

#endif  // VERTO_READER_TOKENIZER_H_
