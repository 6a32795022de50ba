// COMMON, STATIC and SHARED: the comment lines that mark the change, DIM in
// place of the keyword, then the declaration rebuilds.
#include "statements/general_rewrites.h"

#include "core/text.h"
#include "core/token_list.h"
#include "declarations/declarations.h"

namespace verto {

namespace {

// The source line without the ":" characters at its end.
std::string_view QuotedSourceLine(const Context& ctx) {
  std::string_view text = ctx.text.sourceLineText;
  while (!text.empty() && text.back() == ':') text.remove_suffix(1);
  return text;
}

// (The keyword's token is in the list, so setting it does what deleting it
// and putting " DIM" in its place would.)
void ReplaceKeywordWithDim(Context& ctx, int s) { SetToken(ctx, s, " DIM"); }

// A named COMMON block (COMMON /blk/ a, b): the tokens from the first "/"
// to the second take no part in the items, so they go.
void DeleteBlockName(Context& ctx, int first) {
  if (!KeywordIs(Tok(ctx, first), "/")) return;
  for (int i = first + 1; !IsTerminator(Tok(ctx, i)) && i <= LastEntry(ctx); ++i) {
    if (KeywordIs(Tok(ctx, i), "/")) {
      DeleteTokens(ctx, first, i - first + 1);
      return;
    }
  }
}

}  // namespace

void RewriteCommon(Context& ctx, int s, std::string_view next) {
  EmitNoteLine(ctx, "' VERTO Ver 2 Comment: COMMON statement changed");
  EmitLine(ctx, "' ", QuotedSourceLine(ctx));
  ReplaceKeywordWithDim(ctx, s);
  if (next == "SHARED") DeleteToken(ctx, s + 1);
  DeleteBlockName(ctx, s + 1);
  ScanDeclarations(ctx, DeclarationKind::kCommon, s);
}

void RewriteStatic(Context& ctx, int s) {
  EmitNoteLine(ctx, "'VERTO Ver 2 Comment: STATIC statement changed");
  std::string_view text = TrimLeadingBlanks(QuotedSourceLine(ctx));
  size_t apostrophe = text.find('\'');
  if (apostrophe != std::string_view::npos) text = text.substr(0, apostrophe);
  EmitLine(ctx, "'", text);
  ReplaceKeywordWithDim(ctx, s);
  ScanDeclarations(ctx, DeclarationKind::kStatic, s);
}

void RewriteShared(Context& ctx, int s) {
  EmitNoteLine(ctx, "' VERTO Ver 2 Comment: SHARED statement changed");
  EmitLine(ctx, "' ", QuotedSourceLine(ctx));
  ReplaceKeywordWithDim(ctx, s);
  ScanDeclarations(ctx, DeclarationKind::kShared, s);
}

}  // namespace verto
