// The rewrites of statements that are not declarations, calls or graphics:
// each works on the statement at `s` whose keyword's next token, in keyword
// form, is `next`.
#ifndef VERTO_STATEMENTS_GENERAL_REWRITES_H_
#define VERTO_STATEMENTS_GENERAL_REWRITES_H_

#include <string>
#include <string_view>

#include "core/context.h"

namespace verto {

// Screen statements (screen_rewrites.cc).
void RewriteScreen(Context& ctx, int s, std::string_view next);
void RewriteScreenDirective(Context& ctx, int s, std::string_view next);
void RewriteCls(Context& ctx, int s, std::string_view next);
void RewriteViewPrint(Context& ctx, int s, std::string_view next);
void RewritePcopy(Context& ctx, int s);

// Other statements (statement_rewrites.cc).
// Deletes the IS that begins any item of a CASE list.
void RewriteCaseIs(Context& ctx, int s);
void RewriteClear(Context& ctx, int s, std::string_view next);
void RewriteReg(Context& ctx, int s, std::string_view next);
void RecordDefType(Context& ctx, int s, std::string_view keyword, std::string_view next);
void RewriteType(Context& ctx, std::string_view next);
// Deletes a DECLARE of INTERRUPT, INTERRUPTX or ABSOLUTE; true when it did.
bool RewriteDeclare(Context& ctx, int s);
// ON LOCAL ERROR becomes ON ERROR, with a note: PowerBASIC has no error
// handler local to a procedure.
void RewriteOnLocalError(Context& ctx, int s);

// COMMON, STATIC and SHARED: comment lines, then DIM (declaration_statements.cc).
void RewriteCommon(Context& ctx, int s, std::string_view next);
void RewriteStatic(Context& ctx, int s);
void RewriteShared(Context& ctx, int s);

}  // namespace verto

#endif  // VERTO_STATEMENTS_GENERAL_REWRITES_H_
