#include "calls/argument_analysis.h"

#include "core/text.h"
#include "startup/name_table.h"

namespace verto {

const std::string& DefaultTypeOf(const Context& ctx, char c) {
  static const std::string kNone;
  char upper = UpperChar(c);
  if (upper < 'A' || upper > 'Z') return kNone;
  return ctx.defTypes[static_cast<size_t>(upper - 'A' + 1)];
}

std::string ArgumentTypeSuffix(const Context& ctx, const std::string& argumentText) {
  if (Contains(argumentText, " AS ")) return "";
  std::string text = argumentText;
  for (const char* word : {"VARSEG(", "VARPTR(", "STRSEG(", "STRPTR(", "STRPTR32(", "BYVAL "}) {
    text = ReplaceAll(text, word, "");
  }
  while (!text.empty() && text.back() == ')') text.pop_back();
  std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return "";
  char last = trimmed.back();
  if (IsSuffixChar(last)) return std::string(1, last);
  const std::string& type = DefaultTypeOf(ctx, trimmed.front());
  if (type == "DOUBLE") return "#";
  if (type == "INTEGER") return "%";
  if (type == "LONG") return "&";
  if (type == "SINGLE") return "!";
  if (type == "STRING") return "$";
  return "";
}

void LookUpStringName(const Context& ctx, const std::string& text, int& isFixedString,
                      int& isVariableString) {
  std::string upper = TrimUpper(text);
  std::string_view key = StripTypeSuffix(upper);
  if (ctx.insideProcedure == 1) {
    isFixedString = FindName(key, ctx.procFixedStringNames) | FindName(key, ctx.sharedFixedStringNames);
  } else {
    isFixedString = FindName(key, ctx.moduleFixedStringNames);
  }
  if (isFixedString != 0) return;
  if (ctx.insideProcedure == 1) {
    isVariableString = FindName(key, ctx.procStringNames) | FindName(key, ctx.sharedStringNames);
  } else {
    isVariableString = FindName(key, ctx.moduleStringNames);
  }
}

}  // namespace verto
