// The output lines waiting to be handed out to the work file, and the
// lengths the line writer keeps them to.
#ifndef VERTO_CORE_OUTPUT_LINES_H_
#define VERTO_CORE_OUTPUT_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace verto {

// No output line is longer than this.
inline constexpr size_t kLineLimit = 240;
// A string literal longer than this is cut into pieces joined by "+".
inline constexpr size_t kLiteralLimit = 200;

// The lines are kept one after the other in one text, each ended by CR LF
// as the work file holds them: adding a line copies its bytes and, once the
// text has grown, allocates nothing; the lines go out in one write.
class OutputLines {
 public:
  // Adds the line made of the given pieces, joined.
  void Add(std::string_view line, std::string_view more = {}, std::string_view rest = {}) {
    text_.append(line);
    text_.append(more);
    text_.append(rest);
    ends_.push_back(text_.size());
    text_.append("\r\n");
  }
  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // The bytes of the lines with their line ends.
  size_t bytes() const { return text_.size(); }
  std::string_view text() const { return text_; }
  void clear() {
    text_.clear();
    ends_.clear();
  }
  // Line i, without its line end.
  std::string_view operator[](size_t i) const {
    size_t start = i == 0 ? 0 : ends_[i - 1] + 2;
    return std::string_view(text_).substr(start, ends_[i] - start);
  }
  std::vector<std::string> ToVector() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
    return lines;
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;  // where the line end of each line begins
};

}  // namespace verto

#endif  // VERTO_CORE_OUTPUT_LINES_H_
