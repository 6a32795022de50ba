// The storage of the token list.
#ifndef VERTO_CORE_TOKEN_STORE_H_
#define VERTO_CORE_TOKEN_STORE_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace verto {

// Texts that keep their place until the store is emptied: a text handed
// out stays valid however many are added after it.
class TextStore {
 public:
  // A copy of `text` that stays where it is until Clear.
  const char* Keep(std::string_view text) {
    // Most texts are a few characters and go after the last one kept.
    if (current_ != nullptr && text.size() <= kBlock - used_) {
      char* at = current_ + used_;
      CopyBytes(at, text.data(), text.size());
      used_ += text.size();
      return at;
    }
    return KeepElsewhere(text);
  }
  // Forgets every text; the blocks are kept for the next ones.
  void Clear() {
    next_ = 0;
    current_ = nullptr;
    used_ = kBlock;
    large_.clear();
  }

 private:
  static constexpr size_t kBlock = 8192;
  // A text that does not fit in the current block: a long one gets storage
  // of its own, a short one begins the next block.
  const char* KeepElsewhere(std::string_view text) {
    if (text.size() > kBlock / 4) {
      large_.push_back(std::make_unique<char[]>(text.size()));
      std::memcpy(large_.back().get(), text.data(), text.size());
      return large_.back().get();
    }
    if (next_ == blocks_.size()) blocks_.push_back(std::make_unique<char[]>(kBlock));
    current_ = blocks_[next_++].get();
    used_ = 0;
    return Keep(text);
  }

  std::vector<std::unique_ptr<char[]>> blocks_;  // blocks 0 to next_ - 1 are in use
  size_t next_ = 0;
  char* current_ = nullptr;  // block next_ - 1, null before the first text
  size_t used_ = kBlock;     // bytes used of the current block
  std::vector<std::unique_ptr<char[]>> large_;
};

// The tokens of the line being converted. A token is a piece of the line's
// text (sourceLineText, given to View) until a rewrite gives it a text of
// its own, which the list keeps in a TextStore. Storing a token so costs
// no allocation, and moving tokens moves three numbers each.
class TokenStore {
 public:
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Token i; pieces are read from `line`.
  std::string_view View(size_t i, const std::string& line) const {
    const Entry& e = entries_[i];
    return e.own != nullptr ? std::string_view(e.own, e.length)
                            : std::string_view(line.data() + e.offset, e.length);
  }

  // Empties the list and forgets the texts of its own.
  void clear() {
    entries_.clear();
    texts_.Clear();
  }
  // Makes the list n entries long; entries it adds are empty.
  void resize(size_t n) { entries_.resize(n, Entry{}); }
  // Appends, or makes token i, the piece of the line at `offset`.
  void PushPiece(size_t offset, size_t length) { entries_.push_back(Piece(offset, length)); }
  void SetPiece(size_t i, size_t offset, size_t length) { entries_[i] = Piece(offset, length); }
  // Appends, or makes token i, a text of its own.
  void push_back(std::string_view text) { entries_.push_back(Own(text)); }
  void Set(size_t i, std::string_view text) { entries_[i] = Own(text); }
  // Inserts texts of their own before entry `at` (at most size()).
  void insert(size_t at, std::string_view text) {
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Own(text));
  }
  template <typename Texts>
  void InsertAll(size_t at, const Texts& texts) {
    // Room is made first, then filled: keeping a text does not move entries.
    auto added =
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), texts.size(), Entry{});
    for (const auto& text : texts) *added++ = Own(text);
  }
  // Removes `count` entries from `at` on (all there are after `at` at most).
  void erase(size_t at, size_t count = 1) {
    if (at >= entries_.size()) return;
    count = std::min(count, entries_.size() - at);
    auto first = entries_.begin() + static_cast<std::ptrdiff_t>(at);
    entries_.erase(first, first + static_cast<std::ptrdiff_t>(count));
  }

 private:
  struct Entry {
    const char* own = nullptr;  // the text of its own, or null for a piece
    uint32_t offset = 0;        // where the piece begins in the line
    uint32_t length = 0;
  };
  static Entry Piece(size_t offset, size_t length) {
    return Entry{nullptr, static_cast<uint32_t>(offset), static_cast<uint32_t>(length)};
  }
  Entry Own(std::string_view text) {
    // An empty text needs no storage, but a place that is not null.
    static const char kNothing = 0;
    return Entry{text.empty() ? &kNothing : texts_.Keep(text), 0,
                 static_cast<uint32_t>(text.size())};
  }

  std::vector<Entry> entries_;
  TextStore texts_;
};

}  // namespace verto

#endif  // VERTO_CORE_TOKEN_STORE_H_
