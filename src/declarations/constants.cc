#include "declarations/constants.h"

#include <string>
#include <vector>

#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  char u = UpperChar(c);
  return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

// An &H or &O literal, read unsigned: INTEGER up to 32767 without an "&"
// suffix, else LONG; "" when the text is no such literal.
std::string_view RadixLiteralType(std::string_view t) {
  if (t.size() < 3) return "";
  const char radix = UpperChar(t[1]);
  const int base = radix == 'H' ? 16 : radix == 'O' ? 8 : 0;
  if (base == 0) return "";
  size_t i = 2;
  unsigned long long value = 0;
  for (; i < t.size(); ++i) {
    int digit = DigitValue(t[i]);
    if (digit < 0 || digit >= base) break;
    if (value <= 0xFFFFFFFFull) value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  if (i == 2) return "";
  bool longSuffix = false;
  if (i < t.size()) {
    if (t[i] != '&' && t[i] != '%') return "";
    longSuffix = t[i] == '&';
    ++i;
  }
  if (i != t.size()) return "";
  return !longSuffix && value <= 32767 ? "INTEGER" : "LONG";
}

// A decimal literal: digits with an optional ".", exponent and type
// character. "#" or "D" make it DOUBLE, ".", "E" or "!" SINGLE; otherwise
// it is INTEGER within -32768..32767 without an "&" suffix, else LONG.
std::string_view DecimalLiteralType(std::string_view t) {
  if (!IsDigit(t[0]) && t[0] != '.') return "";
  bool digits = false, point = false, single = false, dbl = false, longSuffix = false;
  unsigned long long value = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = UpperChar(t[i]);
    const bool last = i + 1 == t.size();
    if (IsDigit(c)) {
      digits = true;
      if (value <= 1000000) value = value * 10 + static_cast<unsigned>(c - '0');
    } else if (c == '.' && !point) {
      point = single = true;
    } else if (c == 'E') {
      single = true;
    } else if (c == 'D') {
      dbl = true;
    } else if (last && (c == '!' || c == '#' || c == '%' || c == '&')) {
      single = single || c == '!';
      dbl = dbl || c == '#';
      longSuffix = c == '&';
    } else {
      return "";
    }
  }
  if (!digits) return "";
  if (dbl) return "DOUBLE";
  if (single) return "SINGLE";
  return !longSuffix && value <= 32767 ? "INTEGER" : "LONG";
}

// The type of a value written as this one token; "" when it is no literal.
std::string_view LiteralType(std::string_view token) {
  std::string_view t = TrimBlanksAndTabs(token);
  if (t.empty()) return "";
  if (t[0] == '"') return "STRING";
  if (t[0] == '&') return RadixLiteralType(t);
  return DecimalLiteralType(t);
}

// Whether a value of type `value` changes when stored in a variable of the
// default type `variable`.
bool DoesNotFit(std::string_view value, std::string_view variable) {
  const bool wholeVariable = variable == "INTEGER" || variable == "LONG";
  if (value == "STRING") return variable != "STRING";
  if (variable == "STRING") return true;
  if ((value == "SINGLE" || value == "DOUBLE") && wholeVariable) return true;
  if (value == "LONG" && variable == "INTEGER") return true;
  return value == "DOUBLE" && variable == "SINGLE";
}

// A constant becomes a variable of its name's default type: say so when
// its value, one literal, does not fit that type.
void NoteConstantType(Context& ctx, int equals) {
  const std::string_view name = Tok(ctx, equals - 1);
  std::string_view written = TrimBlanks(name);
  if (written.empty() || IsSuffixChar(written.back())) return;
  const bool oneToken =
      equals + 1 <= ctx.line.tokenCount &&
      (equals + 2 > ctx.line.tokenCount || TrimBlanks(Tok(ctx, equals + 2)) == ":");
  if (!oneToken) return;
  std::string_view value = LiteralType(Tok(ctx, equals + 1));
  const KeywordForm key(name);
  if (value.empty() || key.view().empty()) return;
  const char initial = key.view()[0];
  if (initial < 'A' || initial > 'Z') return;
  const std::string& variable = ctx.program.defTypes[static_cast<size_t>(initial - 'A' + 1)];
  if (!DoesNotFit(value, variable)) return;
  EmitNoteLine(ctx, "'VERTO Ver 2 Comment: CONST " + std::string(written) +
                        " is now a variable of type " + variable + "; its value is " +
                        std::string(value) + ".");
}

}  // namespace

void RewriteConstants(Context& ctx, int& statementStart) {
  int& p = statementStart;
  std::string names;
  std::vector<int> definitions;  // the "=" of each constant
  int depth = 0;  // commas inside parentheses belong to a value
  for (;;) {
    ++p;
    std::string_view t = TrimBlanks(Tok(ctx, p));
    if (t == "(") ++depth;
    if (t == ")") --depth;
    if (t == "," && depth <= 0) {
      SetToken(ctx, p, ":");
      t = ":";
    }
    if (t != "=" && p < ctx.line.tokenCount) continue;
    if (p < ctx.line.tokenCount) {
      names += ",";
      names += Tok(ctx, p - 1);
      definitions.push_back(p);
      continue;
    }
    if (!ctx.program.insideProcedure) {
      size_t first = names.find_first_not_of(',');
      EmitLine(ctx, "SHARED " + (first == std::string::npos ? std::string() : names.substr(first)));
    }
    for (int equals : definitions) NoteConstantType(ctx, equals);
    return;
  }
}

}  // namespace verto
