// SCREEN, $SCREEN, CLS, VIEW PRINT and PCOPY.
#include "statements/general_rewrites.h"

#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

// Replaces the first occurrence of `from` in the token at i by `to`.
void ReplaceInToken(Context& ctx, int i, std::string_view from, std::string_view to) {
  std::string text(Tok(ctx, i));
  size_t hit = text.find(from);
  if (hit == std::string::npos) return;
  text.replace(hit, from.size(), to);
  SetToken(ctx, i, text);
}

}  // namespace

void RewriteScreen(Context& ctx, int s, std::string_view next) {
  // The rewrites follow the file's order, not the program's flow: after a
  // SCREEN that leaves mode 13 nothing below is drawn through the library.
  if (ctx.program.screenMode == 13 && next != "13") {
    EmitNoteLine(ctx,
                 "'VERTO Ver 2 Comment: screen modes follow the file's order; graphics after "
                 "this line are not converted for SCREEN 13.");
  }
  if (next == "13") {
    SetToken(ctx, s, " SCREEN13");
    DeleteToken(ctx, s + 1);
    ctx.program.screenMode = 13;
  } else if (next == "0") {
    SetToken(ctx, s, " SCREEN0");
    DeleteToken(ctx, s + 1);
    ctx.program.screenMode = 0;
  } else {
    ctx.program.screenMode = -1;
  }
}

void RewriteScreenDirective(Context& ctx, int s, std::string_view next) {
  if (next == "13") {
    ctx.program.screenMode = 13;
  } else if (next == "0") {
    ctx.program.screenMode = 0;
  } else {
    ctx.program.screenMode = -1;
    ctx.program.qbGraphics = true;
  }
  DeleteToken(ctx, s);
  DeleteToken(ctx, s);
}

void RewriteCls(Context& ctx, int s, std::string_view next) {
  if (next == "0") {
    ReplaceInToken(ctx, s + 1, "0", "SCREEN");
  } else if (next == "1") {
    ReplaceInToken(ctx, s + 1, "1", "GRAPHICS");
  } else if (next == "2") {
    ReplaceInToken(ctx, s + 1, "2", "TEXT");
  }
}

void RewriteViewPrint(Context& ctx, int s, std::string_view next) {
  if (next != "PRINT") return;  // the other VIEW statements stay
  // PRINT becomes TEXT in whatever letter case it was written.
  std::string word(Tok(ctx, s + 1));
  size_t hit = UpperCase(word).find("PRINT");
  if (hit != std::string::npos) {
    word.replace(hit, 5, "TEXT");
    SetToken(ctx, s + 1, word);
  }
  if (s + 1 >= ctx.line.tokenCount) {
    InsertToken(ctx, s + 2, "(1,1)-(pbvScrnCols, pbvScrnRows) ");
  } else if (KeyTok(ctx, s + 3) == "TO") {
    std::string top(Tok(ctx, s + 2));
    std::string bottom(Tok(ctx, s + 4));
    DeleteToken(ctx, s + 2);
    DeleteToken(ctx, s + 2);
    DeleteToken(ctx, s + 2);
    InsertToken(ctx, s + 2, "(1," + top + ")-(pbvScrnCols," + bottom + ") ");
  }
}

void RewritePcopy(Context& ctx, int s) {
  SetToken(ctx, s, " PAGECOPY");
  ctx.program.qbGraphics = true;
}

}  // namespace verto
