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
  bool inString = false;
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
// Puts the text from the token start to `position` into tokens(tokenCount),
// advancing tokenCount when `advance`.
void StoreToken(Context& ctx, ScanState& scan, int position, bool advance);

}  // namespace verto

#endif  // VERTO_READER_TOKENIZER_H_
