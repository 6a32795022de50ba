#include "graphics/coordinates.h"

#include "core/argument_list.h"
#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

std::string JoinTokens(const Context& ctx, int from, int to) {
  // Tokens the rewrites left alone lie side by side in the line's text:
  // when all of them do, the text is copied at once.
  const char* start = nullptr;
  const char* end = nullptr;
  for (int i = from; i <= to; ++i) {
    const std::string_view token = Tok(ctx, i);
    if (token.empty()) continue;
    if (start == nullptr) {
      start = token.data();
    } else if (token.data() != end) {
      std::string text;
      for (int j = from; j <= to; ++j) text += Tok(ctx, j);
      return text;
    }
    end = token.data() + token.size();
  }
  return start == nullptr ? std::string() : std::string(start, end);
}

bool IsHexDigit(char c) { return IsDigit(c) || (UpperChar(c) >= 'A' && UpperChar(c) <= 'F'); }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// An unsigned number: &H hex or &O octal digits, or decimal digits with at
// most one point and an E or D exponent; then at most one type character.
bool IsNumberLiteral(std::string_view text) {
  size_t i = 0;
  const char radix = text.size() >= 2 && text[0] == '&' ? UpperChar(text[1]) : '\0';
  if (radix == 'H' || radix == 'O') {
    i = 2;
    while (i < text.size() && (radix == 'H' ? IsHexDigit(text[i]) : IsOctalDigit(text[i]))) ++i;
    if (i == 2) return false;
  } else {
    bool digit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) digit = true;
    if (i < text.size() && text[i] == '.') {
      for (++i; i < text.size() && IsDigit(text[i]); ++i) digit = true;
    }
    if (!digit) return false;
    if (i < text.size() && (UpperChar(text[i]) == 'E' || UpperChar(text[i]) == 'D')) {
      ++i;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
      const size_t exponent = i;
      while (i < text.size() && IsDigit(text[i])) ++i;
      if (i == exponent) return false;
    }
  }
  if (i < text.size() && IsSuffixChar(text[i]) && text[i] != '$') ++i;
  return i == text.size();
}

// A first point's text as an operand of the second point's sum: blanks
// trimmed, and in parentheses unless it is one name or one number.
std::string AsOperand(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  if (IsOneName(t) || IsNumberLiteral(t)) return std::string(t);
  return "(" + std::string(t) + ")";
}

}  // namespace

void ParseAbsolutePoint(Context& ctx, int& position, std::string& x, std::string& y) {
  const int open = position;
  int depth = 0;
  FindParenClose(ctx, position, depth);
  const int close = position;
  int sep = 0;
  std::string separator;
  NextListItem(ctx, open + 1, sep, separator);
  x = JoinTokens(ctx, open + 1, sep - 1);
  y = JoinTokens(ctx, sep + 1, close - 1);
  position = close;
}

namespace {

// The point at `position`, made absolute from (`originX`, `originY`) when
// STEP comes first.
void ParsePointFrom(Context& ctx, int& position, std::string& x, std::string& y, std::string_view originX,
                    std::string_view originY) {
  const bool step = KeywordIs(Tok(ctx, position), "STEP");
  if (step) ++position;
  ParseAbsolutePoint(ctx, position, x, y);
  if (!step) return;
  x += " + ";
  x += originX;
  y += " + ";
  y += originY;
}

}  // namespace

void ParsePoint(Context& ctx, int& position, std::string& x, std::string& y) {
  ParsePointFrom(ctx, position, x, y, "LprX%", "LprY%");
}

void ParseTwoPoints(Context& ctx, int& position, std::string& x1, std::string& y1,
                    std::string& x2, std::string& y2) {
  if (TrimBlanks(Tok(ctx, position)) == "-") {
    ++position;
    x1 = "LprX%";
    y1 = "LprY%";
  } else {
    ParsePoint(ctx, position, x1, y1);
    position += 2;
  }
  // A STEP second point is relative to the first point, as written.
  ParsePointFrom(ctx, position, x2, y2, AsOperand(x1), AsOperand(y1));
}

}  // namespace verto
