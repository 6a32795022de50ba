#include "graphics/screen13_text.h"

#include <vector>

#include "core/argument_list.h"
#include "core/text.h"
#include "core/token_list.h"
#include "declarations/declared_names.h"
#include "graphics/coordinates.h"

namespace verto {

namespace {

struct StringTest {
  bool isString = false;
  bool isFixed = false;
};

// Whether a PRINT item, judged by its first token, is a string expression.
StringTest TestPrintItem(const Context& ctx, std::string_view token) {
  std::string_view first = TrimBlanks(token);
  // The first character of the token's keyword form.
  const std::string_view bare = TrimBlanksAndTabs(token);
  const char initial = bare.empty() ? '\0' : UpperChar(bare[0]);
  int isFixed = 0;
  int isVar = 0;
  LookUpStringName(ctx.program, StripTypeSuffix(first), isFixed, isVar);
  StringTest test;
  test.isFixed = isFixed != 0;
  test.isString =
      (!first.empty() && first[0] == '"') || (!first.empty() && first.back() == '$') ||
      (initial >= 'A' && initial <= 'Z' && DefaultTypeOf(ctx.program, initial) == "STRING") ||
      isFixed != 0 || isVar != 0;
  return test;
}

// Whether an INPUT variable, judged by its first token, reads a string.
bool IsStringVariable(const ProgramState& program, std::string_view token) {
  if (Contains(token, "$")) return true;
  // The first character of the token's keyword form.
  const std::string_view bare = TrimBlanksAndTabs(token);
  const char initial = bare.empty() ? '\0' : UpperChar(bare[0]);
  if (IsLetter(initial) && DefaultTypeOf(program, initial) == "STRING") return true;
  int isFixed = 0;
  int isVar = 0;
  LookUpStringName(program, token, isFixed, isVar);
  return isFixed == 0 && isVar != 0;
}

// The index after the variable that begins at p: the "," outside
// parentheses or the terminator that ends it, at least p + 1.
int VariableEnd(Context& ctx, int p) {
  int end = p;
  for (;;) {
    const std::string_view token = Tok(ctx, end);
    if (KeywordIs(token, ",") || IsTerminator(token)) break;
    if (KeywordIs(token, "(")) {
      int depth = 1;
      ++end;
      FindParenClose(ctx, end, depth);
      if (ctx.statement.statementEnded) break;
    }
    CheckInsideLine(ctx, end + 1, "the INPUT variable list");
    ++end;
  }
  return end > p ? end : p + 1;
}

bool EndsInput(std::string_view token) {
  const std::string_view keyword = TrimBlanksAndTabs(token);
  return (!keyword.empty() && keyword[0] == ':') || IsTerminator(token);
}

const char kFormattedNote[] =
    "'VERTO Ver 2 Comment: PRINT with USING, TAB or SPC is not converted for SCREEN 13.";

// RewriteScreen13Print through a quick reading of the statement: the calls
// are made in one buffer and stored over the statement's tokens. False,
// with nothing changed, for a form the quick reading does not follow.
bool QuickPrint(Context& ctx, int s, std::string_view next) {
  QuickStatement st;
  QuickItems items;
  if (!st.Read(ctx, s) || !st.Items(s + 1, items)) return false;
  bool formatted = next == "USING";
  for (int k = 1; k <= items.count && !formatted; ++k) {
    if (items.text[k].empty()) continue;
    const KeywordForm first(Tok(ctx, items.first[k]));
    formatted = first == "TAB" || first == "SPC";
  }
  if (formatted) {
    EmitNoteLine(ctx, kFormattedNote);
    return true;
  }
  // One call per item at most, and the ":" after them; the calls are made
  // in the statement's call text, whose storage is kept.
  std::string& buffer = ctx.statement.callText;
  buffer.clear();
  size_t ends[QuickItems::kMax + 1];
  int calls = 0;
  for (int k = 1; k <= items.count; ++k) {
    const std::string_view item = items.text[k];
    if (item.empty()) continue;  // an empty item prints nothing
    StringTest test = TestPrintItem(ctx, Tok(ctx, items.first[k]));
    buffer += test.isFixed ? " PRINT13 (" : " PRINT13 ";
    if (test.isString) {
      buffer += item;
    } else {
      buffer.append("STR$(").append(item).append(")");
    }
    if (test.isFixed) buffer += ")";
    buffer += items.semicolon[k] ? ",0:" : ",1:";
    ends[calls++] = buffer.size();
  }
  std::string_view texts[QuickItems::kMax + 1];
  for (int i = 0; i < calls; ++i) {
    const size_t begin = i == 0 ? 0 : ends[i - 1];
    texts[i] = std::string_view(buffer).substr(begin, ends[i] - begin);
  }
  int count = calls;
  if (ctx.line.colonCount > 1) texts[count++] = ":";
  st.ReplaceTail(ctx, s, texts, count);
  return true;
}

}  // namespace

void RewriteScreen13Print(Context& ctx, int s, std::string_view next) {
  if (!next.empty() && next[0] == '#') return;
  if (ctx.line.tokenCount == s) {
    SetToken(ctx, s, " PRINT13\"\",1");
    return;
  }
  if (QuickPrint(ctx, s, next)) return;
  int position = s + 1;
  SplitArguments(ctx, position);
  // PRINT13 has no form for USING, TAB or SPC: such a PRINT stays as it is.
  bool formatted = next == "USING";
  for (int k = 1; k <= ctx.statement.argCount && !formatted; ++k) {
    if (ArgText(ctx.statement, k).empty()) continue;
    const KeywordForm first(ArgToken(ctx.statement, k, 1));
    formatted = first == "TAB" || first == "SPC";
  }
  if (formatted) {
    EmitNoteLine(ctx, kFormattedNote);
    return;
  }
  std::vector<std::string> calls;
  calls.reserve(static_cast<size_t>(ctx.statement.argCount));  // one call per item at most
  for (int k = 1; k <= ctx.statement.argCount; ++k) {
    const std::string& item = ArgText(ctx.statement, k);
    if (item.empty()) continue;  // an empty item prints nothing
    StringTest test = TestPrintItem(ctx, ArgToken(ctx.statement, k, 1));
    // PRINT13 item or PRINT13 (item), the item in STR$( ) unless a string.
    std::string& text = calls.emplace_back(test.isFixed ? " PRINT13 (" : " PRINT13 ");
    if (test.isString) {
      text += item;
    } else {
      text.append("STR$(").append(item).append(")");
    }
    if (test.isFixed) text += ")";
    // An item followed by ";" leaves the next one on the same line.
    text += ArgSeparator(ctx.statement, k) == ";" ? ",0:" : ",1:";
  }
  DeleteStatementTail(ctx, s);
  if (ctx.line.colonCount > 1) InsertToken(ctx, s, ":");
  InsertTokens(ctx, s, std::move(calls));
}

void RewriteScreen13Input(Context& ctx, int s, std::string_view next) {
  if (!next.empty() && next[0] == '#') return;
  std::string newline = ",1";
  std::string prompt = "\"\"";
  int p = s + 1;
  if (KeywordIs(Tok(ctx, p), ";")) {
    newline = ",0";  // INPUT; stays on the line
    DeleteToken(ctx, p);
  }
  std::string_view promptText = TrimBlanks(Tok(ctx, p));
  if (!promptText.empty() && promptText[0] == '"') {
    SetToken(ctx, s, " PRINT13");
    SetToken(ctx, p, std::string(Tok(ctx, p)) + ",0");
    ++p;
    if (KeywordIs(Tok(ctx, p), ";")) prompt = "\"?\"";
    DeleteToken(ctx, p);
    InsertToken(ctx, p, ":");
    ++p;
    InsertToken(ctx, p, " INPUT13");
    ++p;
  } else {
    SetToken(ctx, s, " INPUT13");
    prompt = "\"?\"";
  }
  // One INPUT13 call per variable; the variables' tokens are replaced in
  // one step.
  std::vector<std::string> calls;
  int q = p;
  for (;;) {
    CheckInsideLine(ctx, q, "the INPUT variable list");
    if (EndsInput(Tok(ctx, q))) break;
    int end = VariableEnd(ctx, q);
    std::string variable;
    for (int i = q; i < end; ++i) variable += Tok(ctx, i);
    if (IsStringVariable(ctx.program, Tok(ctx, q))) {
      calls.push_back(variable + "," + prompt + newline);
    } else {
      calls.push_back(" X9z3y1w9$," + prompt + newline);
      calls.push_back(":");
      calls.push_back(variable + " = VAL(X9z3y1w9$)");
    }
    q = end;
    CheckInsideLine(ctx, q, "the INPUT variable list");
    if (KeywordIs(Tok(ctx, q), ",")) {
      calls.push_back(":");
      calls.push_back(" INPUT13");
      ++q;
    }
  }
  DeleteTokens(ctx, p, q - p);
  InsertTokens(ctx, p, std::move(calls));
}

}  // namespace verto
