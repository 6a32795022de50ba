// The output lines waiting to be handed out to the work file, and the
// lengths the line writer keeps them to.
#ifndef VERTO_CORE_OUTPUT_LINES_H_
#define VERTO_CORE_OUTPUT_LINES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verto {

// No output line is longer than this.
inline constexpr size_t kLineLimit = 240;
// A string literal longer than this is cut into pieces joined by "+".
inline constexpr size_t kLiteralLimit = 200;

// Where the lines may be written once they are handed out: the run keeps
// the first bytes of an output in memory blocks, and writing the lines
// straight into them spares copying every byte when they are handed out.
class OutputBlockSource {
 public:
  // Room of at least `bytes` bytes for the lines that follow, or an empty
  // span when there is none (the lines then go to the list's own buffer).
  virtual std::span<char> NextRoom(size_t bytes) = 0;

 protected:
  ~OutputBlockSource() = default;
};

// The lines are kept one after the other in one text, each ended by CR LF
// as the work file holds them: adding a line copies its bytes and, once the
// text has grown, allocates nothing; the lines go out in one write. The
// text is in the list's own buffer, or in room handed to it by a block
// source (UseBlocks), where the lines stay when they are handed out.
class OutputLines {
 public:
  OutputLines() = default;
  // A copy holds the same lines in its own room; it uses no block source.
  OutputLines(const OutputLines& other) { *this = other; }
  OutputLines& operator=(const OutputLines& other) {
    if (this != &other) {
      clear();
      Append(other.text());
      count_ = other.count_;
    }
    return *this;
  }
  // A move takes the room and the block source along.
  OutputLines(OutputLines&& other) noexcept { Swap(other); }
  OutputLines& operator=(OutputLines&& other) noexcept {
    Swap(other);
    return *this;
  }

  // Adds the line made of the given pieces, joined.
  void Add(std::string_view line, std::string_view more = {}, std::string_view rest = {}) {
    // Pieces that stand one after the other in memory (the indentation and
    // the text of a line that is copied) are copied as one.
    if (!more.empty() && line.data() + line.size() == more.data()) {
      line = std::string_view(more.data() - line.size(), line.size() + more.size());
      more = rest;
      rest = {};
    }
    const size_t length = line.size() + more.size() + rest.size();
    Reserve(size_ + length + 2);
    char* at = text_ + size_;
    if (!line.empty()) std::memcpy(at, line.data(), line.size());
    at += line.size();
    if (!more.empty()) std::memcpy(at, more.data(), more.size());
    at += more.size();
    if (!rest.empty()) std::memcpy(at, rest.data(), rest.size());
    at += rest.size();
    at[0] = '\r';
    at[1] = '\n';
    ++count_;
    size_ += length + 2;
  }
  // Adds one line made of one piece: most lines of a program, copied as
  // they stand (inline, for them). `readable` bytes from the line's start
  // may be read (at least its size): a short line is copied in one or two
  // blocks of 16 bytes when they may, which costs less than a call of
  // memcpy; what a block copies past the line is overwritten later.
  [[gnu::always_inline]] void AddLine(std::string_view line, size_t readable) {
    const size_t n = line.size();
    Reserve(size_ + std::max<size_t>(n, 2 * kBlock) + 2);
    char* const at = text_ + size_;
    if (n <= kBlock && readable >= kBlock) {
      std::memcpy(at, line.data(), kBlock);
    } else if (n <= 2 * kBlock && readable >= 2 * kBlock) {
      std::memcpy(at, line.data(), kBlock);
      std::memcpy(at + kBlock, line.data() + kBlock, kBlock);
    } else {
      std::memcpy(at, line.data(), n);
    }
    at[n] = '\r';
    at[n + 1] = '\n';
    ++count_;
    size_ += n + 2;
  }
  // Adds the `count` lines that `bytes` holds one after the other, each
  // ended by CR LF as here. Lines copied as they stand from the source go
  // in so, in one copy. (The list needs only their number: where a line
  // ends is found when the line is asked for.)
  void AddLines(std::string_view bytes, size_t count) {
    Reserve(size_ + bytes.size());
    if (!bytes.empty()) std::memcpy(text_ + size_, bytes.data(), bytes.size());
    count_ += count;
    size_ += bytes.size();
  }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The bytes of the lines with their line ends.
  size_t bytes() const { return size_; }
  std::string_view text() const { return std::string_view(text_, size_); }
  // Drops the lines; later ones are written where they stood.
  void clear() {
    size_ = 0;
    count_ = 0;
    ends_.clear();
  }
  // Line i, without its line end.
  std::string_view operator[](size_t i) const {
    FindLineEnds(i + 1);
    size_t start = i == 0 ? 0 : ends_[i - 1] + 2;
    return text().substr(start, ends_[i] - start);
  }
  std::vector<std::string> ToVector() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
    return lines;
  }

  // Room for later lines is asked of `source` first (nullptr: none); with
  // none, the lines waiting move into the list's own buffer.
  void UseBlocks(OutputBlockSource* source) {
    blocks_ = source;
    if (source == nullptr && text_ != own_.get()) MoveToOwnBuffer(size_);
  }
  // The lines waiting were handed out where they stand (the block source's
  // owner keeps them there): the list is empty, and later lines are written
  // after them.
  void KeepInPlace() {
    text_ += size_;
    capacity_ -= size_;
    clear();
  }
  // The lines waiting, and those that follow, go to `room`, which holds at
  // least bytes() bytes (the room that a block source hands out).
  void MoveTo(std::span<char> room) {
    if (size_ > 0) std::memmove(room.data(), text_, size_);
    text_ = room.data();
    capacity_ = room.size();
  }
  // How many bytes can be added before the list needs new room.
  size_t room() const { return capacity_ - size_; }

 private:
  void Reserve(size_t capacity) {
    if (capacity > capacity_) [[unlikely]] Grow(capacity);
  }
  void Grow(size_t capacity) {
    if (blocks_ != nullptr) {
      const std::span<char> room = blocks_->NextRoom(capacity);
      if (room.size() >= capacity) {
        MoveTo(room);
        return;
      }
    }
    MoveToOwnBuffer(capacity);
  }
  void MoveToOwnBuffer(size_t capacity) {
    if (capacity > ownCapacity_) {
      const size_t grown = std::max(capacity, 2 * ownCapacity_);
      std::unique_ptr<char[]> text(new char[grown]);
      if (size_ > 0) std::memcpy(text.get(), text_, size_);
      own_ = std::move(text);
      ownCapacity_ = grown;
    } else if (text_ != own_.get() && size_ > 0) {
      std::memcpy(own_.get(), text_, size_);
    }
    text_ = own_.get();
    capacity_ = ownCapacity_;
  }
  void Append(std::string_view bytes) {
    Reserve(size_ + bytes.size());
    if (!bytes.empty()) std::memcpy(text_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  // Finds where the first `lines` lines end. No line holds a LF (a source
  // line ends at any CR or LF), so each LF is the end of a line.
  void FindLineEnds(size_t lines) const {
    size_t at = ends_.empty() ? 0 : ends_.back() + 2;
    while (ends_.size() < lines) {
      const void* lf = std::memchr(text_ + at, '\n', size_ - at);
      if (lf == nullptr) return;  // (each line added ends in one)
      const size_t end = static_cast<size_t>(static_cast<const char*>(lf) - text_);
      ends_.push_back(end - 1);
      at = end + 1;
    }
  }
  void Swap(OutputLines& other) noexcept {
    std::swap(text_, other.text_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(own_, other.own_);
    std::swap(ownCapacity_, other.ownCapacity_);
    std::swap(blocks_, other.blocks_);
    std::swap(count_, other.count_);
    std::swap(ends_, other.ends_);
  }

  static constexpr size_t kBlock = 16;

  // The text: size_ bytes in use at text_, of capacity_ (a plain buffer,
  // so that a line is copied in without the bookkeeping of a string's
  // appends). text_ is in own_ (ownCapacity_ bytes) or in a block's room.
  char* text_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  std::unique_ptr<char[]> own_;
  size_t ownCapacity_ = 0;
  OutputBlockSource* blocks_ = nullptr;
  size_t count_ = 0;  // the lines
  // Where the line end of each of the first lines begins, found when a line
  // is asked for (rarely: the lines are mostly handed out whole). Adding a
  // line only counts it, which costs less than keeping where it ends.
  mutable std::vector<size_t> ends_;
};

}  // namespace verto

#endif  // VERTO_CORE_OUTPUT_LINES_H_
