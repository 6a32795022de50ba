#include "graphics/coordinates.h"

#include <algorithm>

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

bool QuickStatement::Read(const Context& ctx, int s) {
  ctx_ = &ctx;
  start_ = s;
  tokenCount_ = ctx.line.tokenCount;
  // The last entry the reading may look at: the list's, or the last that
  // `tokens_` holds.
  const int limit = std::min(LastEntry(ctx), s + kMaxTokens - 1);
  if (s < 0) return false;
  const TokenStore& store = ctx.text.tokens;
  for (int i = s;; ++i) {
    if (i > limit) return false;
    const std::string_view token = store.View(static_cast<size_t>(i), ctx.text.sourceLineText);
    tokens_[i - s] = Piece{token.data(), token.size()};
    Kind kind = Kind::kOther;
    // The token's text without the blanks around it; a token of one
    // character, most often a mark, is told at once.
    size_t b = 0;
    size_t e = token.size();
    if (e != 1) {
      while (b < e && token[b] == ' ') ++b;
      while (e > b && token[e - 1] == ' ') --e;
    }
    if (b < e) {
      // The scans of the general way trim blanks in some places and tabs
      // too in others: a token where that differs is left to them.
      if (token[b] == '\t' || token[e - 1] == '\t') return false;
      const char back = token[e - 1];
      if (b + 1 == e) {
        switch (back) {
          case '(': kind = Kind::kOpen; break;
          case ')': kind = Kind::kClose; break;
          case ',':
          case ';': kind = Kind::kSeparator; break;
          case ':':
          case '\'': kind = Kind::kTerminator; break;
          default: break;
        }
      } else if (b + 4 == e && (UpperChar(back) == 'N' || UpperChar(back) == 'E')) {
        const std::string_view t = token.substr(b, 4);
        if (KeywordIs(t, "THEN") || KeywordIs(t, "ELSE")) kind = Kind::kTerminator;
      }
    }
    kinds_[i - s] = kind;
    if (kind == Kind::kTerminator) {
      end_ = i;
      break;
    }
  }
  return end_ >= s + 2 && end_ <= tokenCount_ + 1;
}

bool QuickStatement::IsDash(int i) const {
  return i > start_ && i < end_ && TrimBlanks(TokenAt(i)) == "-";
}

void QuickStatement::Join(int from, int to, QuickText& text) const {
  // As JoinTokens: a view of the line when the tokens lie side by side.
  const char* start = nullptr;
  const char* end = nullptr;
  for (int i = from; i <= to; ++i) {
    const std::string_view token = TokenAt(i);
    if (token.empty()) continue;
    if (start == nullptr) {
      start = token.data();
    } else if (token.data() != end) {
      std::string joined;
      for (int j = from; j <= to; ++j) joined += TokenAt(j);
      text.Set(std::move(joined));
      return;
    }
    end = token.data() + token.size();
  }
  text.SetView(start == nullptr ? std::string_view()
                                : std::string_view(start, static_cast<size_t>(end - start)));
}

bool QuickStatement::AbsolutePoint(int& position, QuickText& x, QuickText& y) const {
  const int open = position;
  if (open <= start_ || open >= end_ || KindAt(open) != Kind::kOpen) return false;
  int depth = 1;
  int separator = 0;
  int close = 0;
  for (int i = open + 1; i < end_ && close == 0; ++i) {
    switch (KindAt(i)) {
      case Kind::kOpen: ++depth; break;
      case Kind::kClose:
        if (--depth == 0) close = i;
        break;
      case Kind::kSeparator:
        if (depth == 1 && separator == 0) separator = i;
        break;
      default: break;
    }
  }
  if (close == 0 || separator == 0) return false;
  Join(open + 1, separator - 1, x);
  Join(separator + 1, close - 1, y);
  position = close;
  return true;
}

bool QuickStatement::PointFrom(int& position, QuickText& x, QuickText& y,
                               std::string_view originX, std::string_view originY) const {
  const bool step = position < end_ && KeywordIs(TokenAt(position), "STEP");
  if (step) ++position;
  if (!AbsolutePoint(position, x, y)) return false;
  if (step) {
    x.Append(" + ");
    x.Append(originX);
    y.Append(" + ");
    y.Append(originY);
  }
  return true;
}

bool QuickStatement::Point(int& position, QuickText& x, QuickText& y) const {
  return PointFrom(position, x, y, "LprX%", "LprY%");
}

bool QuickStatement::TwoPoints(int& position, QuickText& x1, QuickText& y1, QuickText& x2,
                               QuickText& y2) const {
  if (IsDash(position)) {
    ++position;
    x1.SetView("LprX%");
    y1.SetView("LprY%");
  } else {
    if (!Point(position, x1, y1) || !IsDash(position + 1)) return false;
    position += 2;
  }
  // The operands are made only for a STEP second point, which needs them.
  if (position < end_ && KeywordIs(TokenAt(position), "STEP")) {
    return PointFrom(position, x2, y2, AsOperand(x1.view()), AsOperand(y1.view()));
  }
  return PointFrom(position, x2, y2, {}, {});
}

bool QuickStatement::Items(int position, QuickItems& items) const {
  items.count = 0;
  auto add = [&items](int first, int tokens) {
    if (items.count == QuickItems::kMax) return false;
    ++items.count;
    items.first[items.count] = first;
    items.tokens[items.count] = tokens;
    return true;
  };
  for (int p = position;;) {
    if (p > tokenCount_) return true;
    if (p > end_) return false;
    if (p == end_) {
      // A ":", THEN or ELSE first makes an empty item; a comment none.
      return TrimBlanks(TokenAt(p)) == "'" || add(p, 0);
    }
    if (KindAt(p) == Kind::kSeparator) {
      if (!add(p, 0)) return false;
      ++p;
      continue;
    }
    int q = p;
    int depth = 0;
    for (; q < end_; ++q) {
      const Kind kind = KindAt(q);
      if (kind == Kind::kOpen) {
        ++depth;
      } else if (kind == Kind::kClose) {
        if (depth > 0) --depth;
      } else if (kind == Kind::kSeparator && depth == 0) {
        break;
      }
    }
    if (depth > 0 || !add(p, q - p)) return false;
    Join(p, q - 1, items.text[items.count]);
    items.semicolon[items.count] = q < end_ && TrimBlanks(TokenAt(q)) == ";";
    if (q == end_) return true;
    p = q + 1;
  }
}

bool QuickStatement::ItemsAfter(int close, QuickItems& items) const {
  const int after = close + 1;
  if (after == end_) {
    items.count = 0;
    return close + 2 > tokenCount_;
  }
  return after < end_ && KindAt(after) == Kind::kSeparator && Items(close + 2, items);
}

void QuickStatement::ReplaceWithCall(Context& ctx, std::string_view name,
                                     std::initializer_list<std::string_view> first,
                                     const QuickItems& items) const {
  // The text as ReplaceWithCall (core/argument_list.cc) makes it, written
  // into room made once: most pieces are a few characters, for which the
  // checks of an append cost more than the copy.
  const bool parenthesized = first.size() != 0 && !first.begin()->empty() && (*first.begin())[0] == '(';
  size_t length = name.size() + first.size() + 9;
  for (std::string_view part : first) length += part.size();
  for (int k = 1; k <= items.count; ++k) length += items.text[k].view().size() + 1;
  std::string& text = ctx.statement.callText;
  text.resize(length);
  char* const begin = text.data();
  char* out = begin;
  auto put = [&out](std::string_view piece) {
    for (char c : piece) *out++ = c;
  };
  if (parenthesized) {
    put(" CALL ");
    put(name);
    put("(");
  } else {
    put(name);
    put(" ");
  }
  bool firstPart = true;
  for (std::string_view part : first) {
    if (!firstPart) *out++ = ',';
    put(part);
    firstPart = false;
  }
  *out++ = ',';
  for (int k = 1; k <= items.count; ++k) {
    const std::string_view item = items.text[k];
    if (!item.empty()) {
      put(item);
      *out++ = ',';
    }
  }
  while (out > begin && out[-1] == ',') --out;
  while (out > begin && out[-1] == ' ') --out;
  if (parenthesized) *out++ = ')';
  text.resize(static_cast<size_t>(out - begin));
  const std::string_view texts[] = {text, ":"};
  ReplaceTail(ctx, start_, texts, 2);
}

void QuickStatement::ReplaceTail(Context& ctx, int from, const std::string_view* texts,
                                 int count) const {
  // The new tokens are stored over the old ones, so that the entries after
  // them move once. When there are old tokens and a ":" stands both before
  // them and after them, DeleteStatementTail drops the one before: the one
  // after takes its place, and the new tokens come after it.
  int at = from;
  int old = end_ - from;
  if (old > 0 && KeywordIs(Tok(ctx, from - 1), ":") && KeywordIs(TokenAt(end_), ":")) {
    SetToken(ctx, from - 1, TokenAt(end_));
    ++old;
  }
  const int stored = count < old ? count : old;
  for (int i = 0; i < stored; ++i) SetToken(ctx, at++, texts[i]);
  for (int i = stored; i < count; ++i) InsertToken(ctx, at++, texts[i]);
  DeleteTokens(ctx, at, old - stored);
}

}  // namespace verto
