// Bounds-checked little-endian reads from the bytes of a binary save. Every
// read says whether it fit; the offset counts from the start of the file.
#ifndef VERTO_QBSAVE_BYTE_CURSOR_H_
#define VERTO_QBSAVE_BYTE_CURSOR_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace verto::qbsave {

// The little-endian word at `p`.
inline uint16_t LoadWord(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}

class ByteCursor {
 public:
  // Reads `bytes` from `begin` up to `end` (offsets into the whole file).
  ByteCursor(std::string_view bytes, size_t begin, size_t end)
      : bytes_(bytes), pos_(begin), end_(end < bytes.size() ? end : bytes.size()) {}

  size_t offset() const { return pos_; }
  size_t left() const { return pos_ < end_ ? end_ - pos_ : 0; }
  bool AtEnd() const { return pos_ >= end_; }

  // One byte, or false at the end.
  bool Byte(uint8_t& out) {
    if (left() < 1) return false;
    out = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }
  // One word, or false when fewer than two bytes are left.
  bool Word(uint16_t& out) {
    if (left() < 2) return false;
    out = LoadWord(bytes_.data() + pos_);
    pos_ += 2;
    return true;
  }
  // `n` bytes as a view, or false.
  bool Take(size_t n, std::string_view& out) {
    if (left() < n) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(size_t n) {
    if (left() < n) return false;
    pos_ += n;
    return true;
  }

 private:
  std::string_view bytes_;
  size_t pos_;
  size_t end_;
};

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_BYTE_CURSOR_H_
