// Reading screen points, (x, y), STEP (dx, dy) and two-point rectangles,
// into coordinate texts, and the quick reading of a whole graphics
// statement.
#ifndef VERTO_GRAPHICS_COORDINATES_H_
#define VERTO_GRAPHICS_COORDINATES_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/context.h"

namespace verto {

// A point at `position` ("STEP" or "("); `position` ends at its ")".
void ParsePoint(Context& ctx, int& position, std::string& x, std::string& y);
// Two points joined by "-", the first of which may be left out.
void ParseTwoPoints(Context& ctx, int& position, std::string& x1, std::string& y1,
                    std::string& x2, std::string& y2);
// The point whose "(" is at `position`, as written.
void ParseAbsolutePoint(Context& ctx, int& position, std::string& x, std::string& y);

// A text of the quick reading: a view of the line's text where the tokens
// it joins lie side by side there, as they mostly do, else a text of its
// own, so that most texts are never copied.
class QuickText {
 public:
  QuickText() = default;
  QuickText(const QuickText&) = delete;
  QuickText& operator=(const QuickText&) = delete;
  std::string_view view() const { return view_; }
  operator std::string_view() const { return view_; }
  bool empty() const { return view_.empty(); }
  // `text` must outlive this text: a literal, or the line's text.
  void SetView(std::string_view text) { view_ = text; }
  void Set(std::string text) {
    own_ = std::move(text);
    view_ = own_;
  }
  void CopyFrom(const QuickText& other) {
    if (other.view_.data() == other.own_.data() && !other.view_.empty()) {
      Set(other.own_);
    } else {
      view_ = other.view_;
    }
  }
  void Append(std::string_view text) {
    if (view_.data() != own_.data() || view_.size() != own_.size()) own_.assign(view_);
    own_.append(text);
    view_ = own_;
  }
  void Clear() { view_ = {}; }

 private:
  std::string_view view_;
  std::string own_;
};

// The items of a statement as QuickStatement::Items reads them, indexed
// from 1 as the argument table's; the items past `count` are empty.
struct QuickItems {
  static constexpr int kMax = 8;
  int count = 0;
  QuickText text[kMax + 1];
  int first[kMax + 1] = {};   // the index of the item's first token
  int tokens[kMax + 1] = {};  // its number of tokens
  bool semicolon[kMax + 1] = {};  // whether a ";" ends it
};

// A statement of the graphics stage read in one walk over its tokens, for
// the common forms of the screen-13 rewrites: the points and the items are
// taken from it without the argument table, and the statement is replaced
// once. (A shortcut for speed: these statements are most of the lines that
// /SCREEN13 changes.) It answers false for any form it does not follow (a
// token with a tab before or after its text, parentheses still open where
// the statement ends, a point without its comma, more tokens or items than
// it holds), before anything is changed, and the rewrite then reads the
// statement through ParsePoint and SplitArguments; both give the same
// tokens, which the tests compare.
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
  bool Point(int& position, QuickText& x, QuickText& y) const;
  bool TwoPoints(int& position, QuickText& x1, QuickText& y1, QuickText& x2,
                 QuickText& y2) const;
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
  bool AbsolutePoint(int& position, QuickText& x, QuickText& y) const;
  bool PointFrom(int& position, QuickText& x, QuickText& y, std::string_view originX,
                 std::string_view originY) const;
  void Join(int from, int to, QuickText& text) const;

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
