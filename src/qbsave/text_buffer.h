// A growing text buffer for the renderer's hot paths: its appends are
// inline and check the room once, where std::string's go through a call
// each. It offers the few std::string operations the renderer uses.
#ifndef VERTO_QBSAVE_TEXT_BUFFER_H_
#define VERTO_QBSAVE_TEXT_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/text.h"

namespace verto::qbsave {

class TextBuffer {
 public:
  // Every buffer keeps this much room past its end, so that short copies
  // into it, and out of it, may move whole 16-byte blocks (CopyPadded).
  static constexpr size_t kSlack = 16;

  TextBuffer() : store_(kFirstSize, '\0'), data_(store_.data()), room_(kFirstSize) {}
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // The text is what was added since the origin (the start, or the last
  // Advance): sizes, offsets and views below count from there.
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return data_; }
  std::string_view view() const { return std::string_view(data_, size_); }
  operator std::string_view() const { return view(); }
  // The last character; the buffer must not be empty.
  char back() const { return data_[size_ - 1]; }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  // Cuts the text to its first `n` bytes (`n` at most its size).
  void Truncate(size_t n) { size_ = n; }

  // Appends `n` bytes from `p`, which must not point into this buffer.
  [[gnu::always_inline]] void append(const char* p, size_t n) {
    if (n == 0) return;
    Reserve(n);
    CopyBytes(data_ + size_, p, n);
    size_ += n;
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  // Appends `n` copies of `c`.
  void append(size_t n, char c) {
    if (n == 0) return;
    Reserve(n);
    char* to = data_ + size_;
    size_ += n;
    if (n > 16) {
      std::memset(to, c, n);
      return;
    }
    // Indents and pads are short: two overlapping stores, not a call.
    const uint64_t pattern = 0x0101010101010101ull * static_cast<uint8_t>(c);
    if (n >= 8) {
      std::memcpy(to, &pattern, 8);
      std::memcpy(to + n - 8, &pattern, 8);
    } else if (n >= 4) {
      std::memcpy(to, &pattern, 4);
      std::memcpy(to + n - 4, &pattern, 4);
    } else {
      to[0] = c;
      to[n / 2] = c;
      to[n - 1] = c;
    }
  }
  // Appends `n` blanks in whole 16-byte blocks, which the slack holds: for
  // indents, which are short.
  void AppendBlanks(size_t n) {
    static constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char* to = Extend(n);
    size_t i = 0;
    do {
      std::memcpy(to + i, kBlanks, 16);
      i += 16;
    } while (i < n);
  }
  // Appends `n` bytes of this buffer from offset `begin` (within its size).
  void AppendOwn(size_t begin, size_t n) {
    if (n == 0) return;
    Reserve(n);
    CopyBytes(data_ + size_, data_ + begin, n);
    size_ += n;
  }
  [[gnu::always_inline]] TextBuffer& operator+=(std::string_view text) {
    append(text.data(), text.size());
    return *this;
  }
  [[gnu::always_inline]] TextBuffer& operator+=(char c) {
    Reserve(1);
    data_[size_++] = c;
    return *this;
  }
  TextBuffer& operator=(std::string_view text) {
    clear();
    return *this += text;
  }
  // Replaces the text with `n` copies of `c`.
  void assign(size_t n, char c) {
    clear();
    append(n, c);
  }
  // Adds `n` bytes to the end and returns where they start, for the caller
  // to fill; the pointer lasts until the next change of the buffer.
  [[gnu::always_inline]] char* Extend(size_t n) {
    Reserve(n);
    char* at = data_ + size_;
    size_ += n;
    return at;
  }
  // Makes room for `n` more bytes, and the slack after them.
  [[gnu::always_inline]] void Reserve(size_t n) {
    if (room_ - size_ < n + kSlack) Grow(n);
  }

  // The decoded text is built in one buffer, line after line: each line is
  // the text from the origin, and Advance keeps it and moves the origin to
  // the end. Offset() is where the origin stands from the start.
  void Advance() {
    data_ += size_;
    room_ -= size_;
    size_ = 0;
  }
  size_t Offset() const { return static_cast<size_t>(data_ - store_.data()); }
  // Keeps room for `n` bytes in all without clearing it (the room is
  // cleared in steps as the text grows into it).
  void ReserveWhole(size_t n) {
    const size_t offset = Offset();
    store_.reserve(n + kSlack);
    data_ = store_.data() + offset;
  }
  // Hands over every byte from the start to the end; the buffer is empty
  // after it.
  std::string TakeWhole() {
    store_.resize(Offset() + size_);
    std::string whole = std::move(store_);
    store_.assign(kFirstSize, '\0');
    data_ = store_.data();
    room_ = kFirstSize;
    size_ = 0;
    return whole;
  }

 private:
  static constexpr size_t kFirstSize = 256;
  // The room is cleared in steps of this size: the string's capacity grows
  // by doubling, but only the step is written, by vector stores, where
  // clearing all of a larger capacity at once would cost a store a byte.
  static constexpr size_t kStep = 1024;

  [[gnu::noinline]] void Grow(size_t n) {
    const size_t offset = Offset();
    store_.resize(offset + size_ + n + kSlack + kStep);
    data_ = store_.data() + offset;
    room_ = store_.size() - offset;
  }

  std::string store_;  // the text, then room cleared ahead
  char* data_;         // the origin, in store_
  size_t room_;        // from data_ to the end of store_
  size_t size_ = 0;    // from data_
};

// Copies `n` bytes from `from` to `to` in 16-byte blocks: it reads up to 15
// bytes past `from + n` and writes as many past `to + n`, so both must lie
// in storage with that much room after them (a TextBuffer's slack, or a
// padded template), and the two must not overlap.
[[gnu::always_inline]] inline void CopyPadded(char* to, const char* from, size_t n) {
  char first[16];
  std::memcpy(first, from, 16);
  std::memcpy(to, first, 16);
  // Most copies are of names, operators and short operands: one block.
  if (n <= 16) [[likely]] return;
  size_t i = 16;
  do {
    char block[16];
    std::memcpy(block, from + i, 16);
    std::memcpy(to + i, block, 16);
    i += 16;
  } while (i < n);
}

// True when `bytes` may hold a control byte below 0x0E (NUL, LF, CR among
// them). Stored text almost never does, so this test, eight bytes at a time,
// lets the exact searches for each byte run only when it answers true.
inline bool MayHoldControlByte(std::string_view bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  const char* p = bytes.data();
  const size_t n = bytes.size();
  // A byte below 0x0E borrows into its high bit where the byte's own high
  // bit is clear: exact as a yes-or-no answer.
  auto word8 = [](const char* at) {
    uint64_t w;
    std::memcpy(&w, at, 8);
    return ((w - kOnes * 0x0E) & ~w & kHigh) != 0;
  };
  auto word4 = [](const char* at) {
    uint32_t w;
    std::memcpy(&w, at, 4);
    return ((w - static_cast<uint32_t>(kOnes) * 0x0E) & ~w & static_cast<uint32_t>(kHigh)) != 0;
  };
  if (n >= 8) {
    // Whole words, then the last eight bytes, which may overlap the word
    // before them.
    size_t i = 0;
    for (; i + 8 < n; i += 8) {
      if (word8(p + i)) return true;
    }
    return word8(p + n - 8);
  }
  // Two words of four that overlap, or the bytes one by one.
  if (n >= 4) return word4(p) || word4(p + n - 4);
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) < 0x0E) return true;
  }
  return false;
}

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_TEXT_BUFFER_H_
