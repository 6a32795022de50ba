/*
 * Turns a CALL ABSOLUTE statement into a call of QBABSOLUTE within the token list. The arguments
 * are split off and their tokens deleted, then each comes back as one token in front of a closing
 * count token, while assignments for pointer arguments go out as separate lines beforehand.
 */
#include "calls/absolute_call.h"

#include <string>
#include <vector>

#include "core/argument_list.h"
#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

bool HasPointerWord(const std::string& upper) {
  for (const char* word : {"VARSEG", "VARPTR", "STRSEG", "STRPTR", "STRPTR32"}) {
    if (Contains(upper, word)) return true;
  }
  return false;
}

}  // namespace

void ConvertAbsoluteCall(Context& ctx, int pos) {
  ctx.program.absoluteNeeded = true;
  SetToken(ctx, pos, " QBABSOLUTE");
  int position = pos + 2;
  SplitArguments(ctx, position);
  DeleteStatementTail(ctx, pos + 2);
  int count = ctx.statement.argCount - 2;
  // Three arguments give ", BYVAL 1)"; with two, one or none the count is 0.
  if (count < 1) count = 0;
  InsertToken(ctx, pos + 2, ", BYVAL " + std::to_string(count) + ")");
  if (ctx.statement.argCount > 0) {
    std::string& last = ArgTextRef(ctx.statement, ctx.statement.argCount);
    int close = FindLastChar(last, ")");
    // Cuts at the list's own closing parenthesis, since the count token brings a new one.
    if (close > 0) last.resize(static_cast<size_t>(close) - 1);
  }
  // The last argument first: the offset is passed by value, pointer
  // arguments through WORD temporaries assigned before the call.
  std::vector<std::string> arguments(static_cast<size_t>(ctx.statement.argCount));
  for (int k = ctx.statement.argCount; k >= 1; --k) {
    std::string text = ArgText(ctx.statement, k);
    const std::string up = UpperCase(text);
    const bool byValue = Contains(up, "BYVAL");
    if (k == ctx.statement.argCount && !byValue) {
      text = "BYVAL " + std::string(TrimLeadingBlanks(text));
    } else if (HasPointerWord(up) && !byValue) {
      std::string name = "Z9W2U" + std::to_string(k) + "??";
      EmitLine(ctx, name + " = " + text);
      text = name;
    }
    if (k != 1) text = ", " + std::string(TrimLeadingBlanks(text));
    arguments[static_cast<size_t>(k) - 1] = std::move(text);
  }
  InsertTokens(ctx, pos + 2, std::move(arguments));
}

}  // namespace verto
