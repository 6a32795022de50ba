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

void ParseRelativePoint(Context& ctx, int& position, std::string& x, std::string& y) {
  ParseAbsolutePoint(ctx, position, x, y);
  x += " + LprX%";
  y += " + LprY%";
}

void ParsePoint(Context& ctx, int& position, std::string& x, std::string& y) {
  if (KeywordIs(Tok(ctx, position), "STEP")) {
    ++position;
    ParseRelativePoint(ctx, position, x, y);
  } else {
    ParseAbsolutePoint(ctx, position, x, y);
  }
}

void ParseTwoPoints(Context& ctx, int& position, std::string& x1, std::string& y1,
                    std::string& x2, std::string& y2) {
  if (TrimBlanks(Tok(ctx, position)) == "-") {
    ++position;
    ParsePoint(ctx, position, x2, y2);
    x1 = "LprX%";
    y1 = "LprY%";
  } else {
    ParsePoint(ctx, position, x1, y1);
    position += 2;
    ParsePoint(ctx, position, x2, y2);
  }
}

}  // namespace verto
