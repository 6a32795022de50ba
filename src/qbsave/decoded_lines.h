// The lines of a decoded binary save, kept in one text with a CR LF after
// each line (the form --decode writes and the converter reads), so that a
// line costs no allocation of its own.
#ifndef VERTO_QBSAVE_DECODED_LINES_H_
#define VERTO_QBSAVE_DECODED_LINES_H_

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verto {

class DecodedLines {
 public:
  // Walks the lines as views without their line ends.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;
    const_iterator() = default;
    const_iterator(const DecodedLines* lines, size_t index) : lines_(lines), index_(index) {}
    std::string_view operator*() const { return (*lines_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++index_;
      return old;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const DecodedLines* lines_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  // Line `i` (below size()) without its line end.
  std::string_view operator[](size_t i) const {
    size_t end = (i + 1 < starts_.size() ? starts_[i + 1] : text_.size()) - 2;
    return std::string_view(text_).substr(starts_[i], end - starts_[i]);
  }
  // The last line; there must be one.
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // Takes `text`, each line followed by CR LF and starting at its offset in
  // `starts` (rising, the first 0), in place of the lines.
  void Assign(std::string text, std::vector<size_t> starts) {
    text_ = std::move(text);
    starts_ = std::move(starts);
  }
  // Every line followed by CR LF.
  const std::string& text() const { return text_; }
  // Hands over the text; the lines are empty after it.
  std::string TakeText();
  // A copy of each line as a string.
  std::vector<std::string> Strings() const;
  // True when the lines equal `other`, line by line.
  bool operator==(const std::vector<std::string>& other) const;

 private:
  std::string text_;
  std::vector<size_t> starts_;  // where each line starts in text_
};

}  // namespace verto

#endif  // VERTO_QBSAVE_DECODED_LINES_H_
