// The statement dispatcher: routes a statement by its keyword to its
// rewrite, then to the graphics stage.
#ifndef VERTO_CONVERT_DISPATCHER_H_
#define VERTO_CONVERT_DISPATCHER_H_

#include <string_view>

#include "core/context.h"
#include "core/name_table.h"

namespace verto {

// Converts the statement that begins at `statementStart` in place; the
// CALL rule and some rewrites move `statementStart` forward.
void ConvertStatement(Context& ctx, int& statementStart);
// The same for a caller that holds `keyword`, the keyword form of the
// statement's first token, already.
void ConvertStatement(Context& ctx, int& statementStart, std::string_view keyword);
// The notes about the words of the statement at `start`, which come before
// its own lines: what only QuickBASIC Extended has, and DIR$ and CURDIR$
// as the program's own names. ConvertStatement makes them; a TYPE block's
// fields, which are not converted, ask for them.
void NoteStatementWords(Context& ctx, int start);
// True when the dispatcher may change a statement, or the conversion
// state, because the statement holds `word` (keyword form) as a token.
// Some keywords change nothing by themselves (CALL, END, IF, CASE,
// DECLARE): they act through the other words of the statement, which
// answer for themselves, so that a statement whose every word answers
// false is left as it stands, save THEN and ELSE before a line number (see
// StatementWordTest).
bool KeywordMayRewrite(const Context& ctx, std::string_view word);
// Adds to `filter` every keyword KeywordMayRewrite may answer true for in
// any screen mode, and those of the graphics stage.
void AddRewritingKeywords(NameFilter& filter);
void AddGraphicsKeywords(NameFilter& filter);
// True while the graphics stage rewrites: in screen mode 13 with /SCREEN13,
// or after a SCREEN statement for another mode with /QBGRAPHICS.
inline bool GraphicsStageActive(const Context& ctx) {
  return InScreen13(ctx) || (ctx.program.screenMode == -1 && ctx.program.qbGraphics);
}

}  // namespace verto

#endif  // VERTO_CONVERT_DISPATCHER_H_
