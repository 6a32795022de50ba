// The storage of the token list.
#ifndef VERTO_CORE_TOKEN_SLOTS_H_
#define VERTO_CORE_TOKEN_SLOTS_H_

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace verto {

// The tokens of the line being converted, as a vector of strings would
// hold them, but the strings outlive the line: emptying the list keeps
// them, and the tokens of the next line are copied into their storage, so
// that storing a token allocates nothing once a few lines have been read.
class TokenSlots {
 public:
  TokenSlots() = default;
  TokenSlots(std::initializer_list<const char*> texts) { *this = texts; }
  TokenSlots& operator=(std::initializer_list<const char*> texts) {
    clear();
    for (const char* text : texts) push_back(text);
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::string& operator[](size_t i) const { return slots_[i]; }
  std::string& operator[](size_t i) { return slots_[i]; }
  const std::string* begin() const { return slots_.data(); }
  const std::string* end() const { return slots_.data() + size_; }

  void clear() { size_ = 0; }
  // Makes the list n entries long; entries it adds are empty.
  void resize(size_t n) {
    if (n > slots_.size()) slots_.resize(n);
    for (size_t i = size_; i < n; ++i) slots_[i].clear();
    size_ = n;
  }
  void assign(size_t n, std::string_view text) {
    clear();
    for (size_t i = 0; i < n; ++i) push_back(text);
  }
  void push_back(std::string_view text) {
    if (size_ == slots_.size()) {
      slots_.emplace_back(text);
    } else {
      slots_[size_].assign(text);
    }
    ++size_;
  }
  // Inserts the texts before entry `at` (at most size()), in their order.
  void insert(size_t at, std::string text) {
    OpenGap(at, 1);
    slots_[at] = std::move(text);
  }
  void insert(size_t at, std::vector<std::string> texts) {
    OpenGap(at, texts.size());
    std::move(texts.begin(), texts.end(), slots_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  template <typename Iterator>
  void insert(size_t at, Iterator first, Iterator last) {
    insert(at, std::vector<std::string>(first, last));
  }
  // Removes `count` entries from `at` on (all there are after `at` at most).
  void erase(size_t at, size_t count = 1) {
    if (at >= size_) return;
    count = std::min(count, size_ - at);
    // The removed strings move behind the list and keep their storage.
    std::rotate(slots_.begin() + static_cast<std::ptrdiff_t>(at),
                slots_.begin() + static_cast<std::ptrdiff_t>(at + count),
                slots_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ -= count;
  }

 private:
  // Moves entries at and after `at` up by n.
  void OpenGap(size_t at, size_t n) {
    if (n == 0) return;
    if (slots_.size() < size_ + n) slots_.resize(size_ + n);
    std::rotate(slots_.begin() + static_cast<std::ptrdiff_t>(at),
                slots_.begin() + static_cast<std::ptrdiff_t>(size_),
                slots_.begin() + static_cast<std::ptrdiff_t>(size_ + n));
    size_ += n;
  }

  std::vector<std::string> slots_;  // entries size_ and after are spare
  size_t size_ = 0;
};

}  // namespace verto

#endif  // VERTO_CORE_TOKEN_SLOTS_H_
