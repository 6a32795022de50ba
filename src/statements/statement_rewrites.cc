// CASE IS, CLEAR, REG, the DEFtype statements, TYPE, DECLARE and ON LOCAL ERROR.
#include "statements/general_rewrites.h"

#include "core/source_word.h"
#include "core/text.h"
#include "core/token_list.h"

namespace verto {

// Walks the list once, with `itemStart` true just after CASE and after each comma outside
// parentheses, the places where an item's IS can stand.
void RewriteCaseIs(Context& ctx, int s) {
  // Every item of the list may begin with IS: CASE 1, IS > 5 gives CASE 1, > 5.
  int depth = 0;
  bool itemStart = true;
  for (int i = s + 1;; ++i) {
    const std::string_view token = Tok(ctx, i);
    if (IsTerminator(token)) return;
    CheckInsideLine(ctx, i, "the CASE list");
    const std::string_view k = TrimBlanksAndTabs(token);
    if (itemStart && KeywordIs(k, "IS")) {
      DeleteToken(ctx, i);
      // The next token has moved into slot i, so stepping back lets the loop's ++i read it instead
      // of skipping it.
      --i;
      itemStart = false;
      continue;
    }
    itemStart = false;
    if (k == "(") {
      ++depth;
    } else if (k == ")") {
      // Depth keeps the commas of a call's arguments or an array's subscripts from starting a new
      // item.
      --depth;
    } else if (k == "," && depth == 0) {
      itemStart = true;
    }
  }
}

// CLEAR , , 2000 becomes CLEAR: $STACK 2000: the first comma turns into the statement separator
// and the token after it into $STACK, so no token moves.
void RewriteClear(Context& ctx, int s, std::string_view next) {
  if (next != ",") return;
  EmitNoteLine(ctx, "'QB: Added $STACK to set stack size.  You may want to DELETE CLEAR.");
  SetToken(ctx, s + 1, ":");
  SetToken(ctx, s + 2, " $STACK");
}

void RewriteReg(Context& ctx, int s, std::string_view next) {
  if (next != "(") return;
  // The added blank keeps the keyword apart from the register number once "(" is gone.
  SetToken(ctx, s, std::string(Tok(ctx, s)) + " ");
  DeleteToken(ctx, s + 1);
  // The first deletion moved ")" from s + 3 to s + 2; deleting it brings "=" there, so REG(1) = x
  // ends as REG 1, x.
  DeleteToken(ctx, s + 2);
  SetToken(ctx, s + 2, ",");
  ctx.program.registerSupportUsed = true;
}

void RecordDefType(Context& ctx, int s, std::string_view keyword, std::string_view next) {
  const char* type = keyword == "DEFINT"   ? "INTEGER"
                     : keyword == "DEFSNG" ? "SINGLE"
                     : keyword == "DEFDBL" ? "DOUBLE"
                     : keyword == "DEFLNG" ? "LONG"
                                           : "STRING";
  // Every letter and letter range of the list: A-C, X-Z records both.
  int p = s + 1;
  std::string letters(next);
  for (;;) {
    if (letters.empty()) return;
    // A is 1 and Z is 26.
    int first = static_cast<unsigned char>(letters[0]) - 64;
    int last = first;
    if (TrimBlanks(Tok(ctx, p + 1)) == "-") {
      std::string to = KeyTok(ctx, p + 2);
      // With no letter after "-", last is -1 and the loop below records nothing.
      last = to.empty() ? -1 : static_cast<unsigned char>(to[0]) - 64;
      // Past letter, "-" and letter, p stands where a comma would continue the list.
      p += 3;
    } else {
      p += 1;
    }
    for (int index = first; index <= last; ++index) {
      if (index >= 1 && index <= 26) ctx.program.defTypes[static_cast<size_t>(index)] = type;
    }
    if (KeyTok(ctx, p) != ",") return;
    ++p;
    letters = KeyTok(ctx, p);
  }
}

void RewriteType(Context& ctx, std::string_view next) {
  if (next == "REGTYPE" || next == "REGTYPEX") ctx.program.dropRegTypeBlock = true;
  ctx.program.inTypeBlock = true;
}

bool RewriteDeclare(Context& ctx, int s) {
  // The routine's name follows SUB or FUNCTION, hence s + 2.
  std::string routine = KeyTok(ctx, s + 2);
  if (routine != "INTERRUPT" && routine != "INTERRUPTX" && routine != "ABSOLUTE") return false;
  DeleteStatementTail(ctx, s);
  return true;
}

void RewriteOnLocalError(Context& ctx, int s) {
  // LOCAL as the source wrote it, before the expression pass renamed it.
  if (!KeywordIs(Tok(ctx, s + 2), "ERROR") || !(SourceKeyword(ctx, s + 1) == "LOCAL")) return;
  DeleteToken(ctx, s + 1);  // with the blanks before it
  EmitNoteLine(ctx,
               "'VERTO Ver 2 Comment: ON LOCAL ERROR is now ON ERROR: the handler is no longer "
               "local to its procedure.");
}

}  // namespace verto
