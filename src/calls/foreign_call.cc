/*
 * Rebuilds a call to a foreign routine so that arguments can travel through generated variables.
 * ConvertForeignCall splits the arguments off the token list, has ConvertArgument produce the
 * replacement text for each in turn, and puts the results back at the same index. ConvertArgument
 * also emits the assignment lines its replacement depends on, and marks in the program state which
 * record type, QbString or PdsString, was used. The generated names carry the argument's number,
 * which keeps the arguments of one call apart.
 */
#include "calls/foreign_call.h"

#include <string>
#include <vector>

#include "calls/argument_analysis.h"
#include "core/argument_list.h"
#include "core/text.h"
#include "core/token_list.h"
#include "declarations/declared_names.h"

namespace verto {

namespace {

// The six lines that pass string argument n through a QbString record.
void EmitQbStringLines(Context& ctx, const std::string& p, const std::string& copyName,
                       const std::string& arg) {
  EmitJoinedLine(ctx, {copyName, " = ", arg});
  EmitJoinedLine(ctx, {"DIM ", p, "295 AS QbString"});
  EmitJoinedLine(ctx, {p, "296?? = STRPTR(", copyName, ")"});
  EmitJoinedLine(ctx, {p, "295.StringLen = LEN(", copyName, ")"});
  EmitJoinedLine(ctx, {p, "295.Address = ", p, "296??"});
  EmitJoinedLine(ctx, {p, "296?? = VARPTR(", p, "295)"});
  ctx.program.qbStringNeeded = true;
}

// The eight lines that pass string argument n through a PdsString record.
void EmitPdsStringLines(Context& ctx, const std::string& p, const std::string& copyName,
                        const std::string& arg) {
  EmitJoinedLine(ctx, {copyName, " = ", arg});
  EmitJoinedLine(ctx, {"DIM ", p, "295 AS PdsString"});
  // Puts a two-byte length in front of the characters; LEN is taken before the assignment, so
  // "abc" becomes five bytes beginning with 3. STRSEG and STRPTR below must read the copy after
  // this step, as it makes a new string.
  EmitJoinedLine(ctx, {copyName, " = MKI$(LEN(", copyName, ")) + ", copyName});
  EmitJoinedLine(ctx, {p, "296?? = VARPTR(", p, "295)"});
  // Both pointers aim into the record itself, 4 and 6 bytes from its start, so its address is
  // needed first.
  EmitJoinedLine(ctx, {p, "295.StringAddressPtr = ", p, "296?? + 4"});
  EmitJoinedLine(ctx, {p, "295.StringSegmentPtr = ", p, "296?? + 6"});
  EmitJoinedLine(ctx, {p, "295.StringSegment = STRSEG(", copyName, ")"});
  EmitJoinedLine(ctx, {p, "295.StringAddress = STRPTR(", copyName, ")"});
  ctx.program.pdsStringNeeded = true;
}

bool HasPointerWord(const std::string& lower) {
  for (const char* word : {"varseg", "varptr", "strseg", "strptr", "strptr32"}) {
    if (Contains(lower, word)) return true;
  }
  return false;
}

// The text that takes argument k's place in the rebuilt call.
std::string ConvertArgument(Context& ctx, int k, ForeignCall variant) {
  const std::string& text = ArgText(ctx.statement, k);
  const std::string arg(TrimBlanks(text));
  // An empty argument stays empty in its place.
  if (arg.empty()) return text + ", ";
  const std::string lower = LowerCase(text);
  const std::string p = "Z9W2U" + std::to_string(k);
  const bool literal = arg[0] == '"';
  std::string suffix = Contains(lower, " as ") ? "" : ArgumentTypeSuffix(ctx.program, arg);
  if (literal) suffix = "$";  // a quoted literal is a string
  const std::string copyName = p + suffix;
  int isString = 0;
  int isFixed = 0;
  // Without a suffix, as for an argument with AS, no lookup is made and the argument does not
  // count as a string.
  if (!suffix.empty()) {
    LookUpStringName(ctx.program, arg, isFixed, isString);
    if (literal || arg.back() == '$' ||
        (IsLetter(arg[0]) && DefaultTypeOf(ctx.program, arg[0]) == "STRING")) {
      isString = 1;
    }
    if (variant != ForeignCall::kQb && isFixed != 0) isString = 0;
  }
  const std::string pointerName = p + "??";
  const std::string recordPointerName = p + "296??";
  switch (variant) {
    case ForeignCall::kQb:
      // BYVAL is tested first, so BYVAL VARPTR(x) stays as written and gets no temporary.
      if (Contains(lower, "byval ")) {
        if (isString != 0) EmitNoteLine(ctx, "Illegal to Pass A String By Value !");
        return text + ", ";
      }
      if (HasPointerWord(lower)) {
        EmitJoinedLine(ctx, {pointerName, " = ", text});
        return "BYVAL " + pointerName + ", ";
      }
      if (isString != 0) {
        EmitQbStringLines(ctx, p, copyName, arg);
        return "BYVAL " + recordPointerName + ", ";
      }
      EmitJoinedLine(ctx, {copyName, " = ", arg});
      EmitJoinedLine(ctx, {pointerName, " = VARPTR(", copyName, ")"});
      return "BYVAL " + pointerName + ", ";
    case ForeignCall::kPdsNear:
      if (isString == 0) return text + ", ";
      EmitQbStringLines(ctx, p, copyName, arg);
      return "BYVAL " + recordPointerName + ", ";
    case ForeignCall::kPdsFar:
      if (isString == 0) return text + ", ";
      EmitPdsStringLines(ctx, p, copyName, arg);
      return "BYVAL " + recordPointerName + ", ";
  }
  return text + ", ";
}

}  // namespace

void ConvertForeignCall(Context& ctx, int pos, ForeignCall variant) {
  int position = pos + 3;
  SplitArguments(ctx, position);
  DeleteStatementTail(ctx, pos + 3);
  std::string_view quoted = TrimBlanks(ctx.text.sourceLineText);
  while (!quoted.empty() && quoted.back() == ':') quoted.remove_suffix(1);
  EmitNoteLine(ctx, "' " + ctx.text.sourceLineText,
               KeyTok(ctx, pos) + " call rebuilt with copies of its arguments: " +
                   std::string(TrimBlanks(quoted)));
  if (ctx.statement.argCount > 0) {
    std::string& last = ArgTextRef(ctx.statement, ctx.statement.argCount);
    // The closing parenthesis has to go before the conversion, or it would end up in the emitted
    // assignments.
    int close = FindLastChar(last, ")");
    if (close > 0) last.resize(static_cast<size_t>(close) - 1);
  }
  // The rebuilt arguments, one token each, in their order.
  auto& replacements = ctx.statement.replacementArgs;
  replacements.clear();
  for (int k = 1; k <= ctx.statement.argCount; ++k)
    replacements.push_back(ConvertArgument(ctx, k, variant));
  if (ctx.statement.argCount > 0) {
    std::string& last = replacements.back();
    size_t b = last.find_first_not_of(", ");
    size_t e = last.find_last_not_of(", ");
    // Drops the separator after the last argument; an empty last argument is nothing but
    // separators and leaves just ")".
    last = b == std::string::npos ? std::string() : last.substr(b, e - b + 1);
    last += ")";
  }
  InsertTokens(ctx, pos + 3, replacements);
  // PowerBASIC has no CALLQB keyword; the rebuilt list is a plain CALL's.
  const std::string_view keyword = Tok(ctx, pos);
  // Keeps the blanks in front of the keyword: " CALLQB" becomes " CALL".
  size_t word = keyword.find_first_not_of(" \t");
  SetToken(ctx, pos,
           (word == std::string::npos ? std::string() : std::string(keyword.substr(0, word))) + "CALL");
}

}  // namespace verto
