/*
 * Picks a type suffix by stripping pointer functions, BYVAL and closing parentheses from the text,
 * then reading its last character and, failing that, the default type of its first letter.
 */
#include "calls/argument_analysis.h"

#include "core/text.h"
#include "declarations/declared_names.h"

namespace verto {

std::string ArgumentTypeSuffix(const ProgramState& program, const std::string& argumentText) {
  if (Contains(argumentText, " AS ")) return "";
  std::string text = argumentText;
  for (const char* word : {"VARSEG(", "VARPTR(", "STRSEG(", "STRPTR(", "STRPTR32(", "BYVAL "}) {
    if (Contains(text, word)) text = ReplaceAll(text, word, "");
  }
  while (!text.empty() && text.back() == ')') text.pop_back();
  std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return "";
  // A written suffix beats the default type: BYVAL n% is cut to n% and gives "%".
  char last = trimmed.back();
  if (IsSuffixChar(last)) return std::string(1, last);
  const std::string& type = DefaultTypeOf(program, trimmed.front());
  if (type == "DOUBLE") return "#";
  if (type == "INTEGER") return "%";
  if (type == "LONG") return "&";
  if (type == "SINGLE") return "!";
  if (type == "STRING") return "$";
  return "";
}

}  // namespace verto
