// Reading screen points, (x, y), STEP (dx, dy) and two-point rectangles,
// into coordinate texts, and the quick reading of a whole graphics
// statement.
#ifndef VERTO_GRAPHICS_COORDINATES_H_
#define VERTO_GRAPHICS_COORDINATES_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/context.h"

namespace verto {

// A point at `position` ("STEP" or "("); `position` ends at its ")".
void ParsePoint(Context& ctx, int& position, std::string& x, std::string& y);
// Two points joined by "-", the first of which may be left out.
void ParseTwoPoints(Context& ctx, int& position, std::string& x1, std::string& y1,
                    std::string& x2, std::string& y2);
// The point whose "(" is at `position`, as written.
void ParseAbsolutePoint(Context& ctx, int& position, std::string& x, std::string& y);

// The items of a statement as QuickStatement::Items reads them, indexed
// from 1 as the argument table's; the items past `count` are empty.
struct QuickItems {
  static constexpr int kMax = 8;
  int count = 0;
  std::string text[kMax + 1];
  int first[kMax + 1] = {};   // the index of the item's first token
  int tokens[kMax + 1] = {};  // its number of tokens
  bool semicolon[kMax + 1] = {};  // whether a ";" ends it
};

// A statement of the graphics stage read in one walk over its tokens, for
// the common forms of the screen-13 rewrites: the points and the items are
// taken from it without the argument table, and the statement is replaced
// once. (A shortcut for speed: these statements are most of the lines that
// /SCREEN13 changes.) It answers false for any form it does not follow (a
// token with a tab before or after its text, parentheses still open where the
// statement ends, a point without its comma, more tokens or items than it
// holds), before anything is changed, and the rewrite then reads the
// statement through ParsePoint and SplitArguments; both give the same text,
// which the tests compare.
class QuickStatement {
 public:
  // Reads the statement whose keyword is at `s`, up to its terminator.
  bool Read(const Context& ctx, int s);
  // The index of the terminator that ends the statement.
  int End() const { return end_; }
  // The token's text with its blanks trimmed is "-".
  bool IsDash(int i) const;
  // ParsePoint and ParseTwoPoints for a point whose "(" (or STEP) is at
  // `position`.
  bool Point(int& position, std::string& x, std::string& y) const;
  bool TwoPoints(int& position, std::string& x1, std::string& y1, std::string& x2,
                 std::string& y2) const;
  // The items from `position` as SplitArguments reads them; false when
  // there are more than QuickItems::kMax.
  bool Items(int position, QuickItems& items) const;
  // The items after the ")" at `close` as the rewrites read them, which
  // pass over the token after it: none when the statement ends there,
  // those after the "," or ";" there; false for anything else.
  bool ItemsAfter(int close, QuickItems& items) const;
  // Replaces the statement by one token made as ReplaceWithCall makes it,
  // from `name`, the `first` texts and the items, followed by a ":".
  void ReplaceWithCall(Context& ctx, std::string_view name,
                       std::initializer_list<std::string_view> first,
                       const QuickItems& items) const;
  // Replaces the tokens from `from` (the keyword's index or the one after
  // it) up to the terminator by `count` tokens, leaving the list that
  // DeleteStatementTail(from) and then InsertTokens(from, ...) leave.
  void ReplaceTail(Context& ctx, int from, const std::string_view* texts, int count) const;

 private:
  enum class Kind : uint8_t { kOther, kOpen, kClose, kSeparator, kTerminator };
  static constexpr int kMaxTokens = 64;
  Kind KindAt(int i) const { return kinds_[i - start_]; }
  std::string_view TokenAt(int i) const {
    const Piece& piece = tokens_[i - start_];
    return std::string_view(piece.data, piece.size);
  }
  bool AbsolutePoint(int& position, std::string& x, std::string& y) const;
  bool PointFrom(int& position, std::string& x, std::string& y, std::string_view originX,
                 std::string_view originY) const;
  void Join(int from, int to, std::string& text) const;

  const Context* ctx_ = nullptr;
  int start_ = 0;
  int end_ = 0;
  int tokenCount_ = 0;
  // The tokens from the keyword to the terminator, and their kinds; left
  // unset when made (a string_view array would be zeroed each time).
  struct Piece {
    const char* data;
    size_t size;
  };
  Piece tokens_[kMaxTokens];
  Kind kinds_[kMaxTokens];
};

}  // namespace verto

#endif  // VERTO_GRAPHICS_COORDINATES_H_
