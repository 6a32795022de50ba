#include "platform/text_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/descriptor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verto {

namespace {
// A read asks for at most kReadChunk; a file smaller than that, for its
// size and at least kSmallestRead.
constexpr size_t kReadChunk = 1 << 16;
constexpr size_t kSmallestRead = 1 << 12;
constexpr size_t kWriteChunk = 1 << 16;
constexpr char kCtrlZ = 26;

// The first CR, LF or Ctrl-Z from `from` on and before `end`, or `end`.
// The bytes from `end` to `limit` belong to the buffer too and may be read:
// sixteen bytes are compared at a time, and a hit at or after `end` counts
// as none.
inline const char* FindLineEnd(const char* from, const char* end, const char* limit) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  auto hitsIn = [&](const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
        _mm_cmpeq_epi8(bytes, ctrlZ))));
  };
  // Two lines in five end within 16 bytes, nine in ten within 64: the
  // first 16 are compared alone, the next 48 at once.
  if (from < end && limit - from >= 64) {
    const uint32_t first = hitsIn(from);
    if (first != 0) return std::min(from + std::countr_zero(first), end);
    const uint64_t hits = hitsIn(from + 16) | uint64_t{hitsIn(from + 32)} << 16 |
                          uint64_t{hitsIn(from + 48)} << 32;
    if (hits != 0) return std::min(from + 16 + std::countr_zero(hits), end);
    from += 64;
  }
  for (; from < end && limit - from >= 16; from += 16) {
    const uint32_t hits = hitsIn(from);
    if (hits != 0) return std::min(from + std::countr_zero(hits), end);
  }
#else
  (void)limit;
#endif
  while (from < end && *from != '\r' && *from != '\n' && *from != kCtrlZ) ++from;
  return std::min(from, end);
}

}  // namespace

LineReader::LineReader(int fd) : fd_(fd) {
  // A smaller file is read whole by one read into a buffer of its size (one
  // byte more, for the read that finds the end): the keyword tables and
  // most programs are small, and a chunk's buffer is filled with zeros
  // when it is made.
  const long long size = RegularFileSize(fd);
  if (size >= 0) read_size_ = std::clamp(static_cast<size_t>(size) + 1, kSmallestRead, kReadChunk);
}

LineReader::LineReader(std::string bytes)
    : buffer_(std::move(bytes)), size_(buffer_.size()), eof_(true) {
  buffer_.push_back('\n');
}

LineReader::~LineReader() {
  if (fd_ >= 0) CloseDescriptor(fd_);
}

bool LineReader::Fill() {
  if (eof_) return false;
  // Keep the bytes not yet read at the front (the start of a line whose
  // end is not read yet, a line being read as a view, among them), and read
  // after them what room is left, a chunk at most; grow only when the room
  // left is less than half a chunk: for a line longer than the buffer.
  if (pos_ > 0) {
    base_ += pos_;
    std::memmove(buffer_.data(), buffer_.data() + pos_, size_ - pos_);
    size_ -= pos_;
    pos_ = 0;
  }
  // One byte is kept after those read, for the sentinel: the storage is
  // made to hold a whole read and that byte where it has the room (a chunk
  // handed back by ReadChunk), so that reads stay whole chunks.
  const size_t whole = size_ + read_size_ + 1;
  if (buffer_.size() < whole && buffer_.capacity() >= whole) {
    buffer_.resize(whole);
  } else if (buffer_.size() < size_ + read_size_ / 2 + 1) {
    buffer_.resize(std::max(2 * buffer_.size(), whole));
  }
  const size_t room = std::min(read_size_, buffer_.size() - size_ - 1);
  const long n = ReadDescriptor(fd_, buffer_.data() + size_, room);
  if (n > 0) size_ += static_cast<size_t>(n);
  buffer_[size_] = '\n';
  if (n <= 0) {
    if (n < 0) error_ = errno;
    eof_ = true;
    return false;
  }
  return true;
}

bool LineReader::CtrlZEndsText(size_t& at) {
  if (any_ctrl_z_ends_ || ended_) return true;
  if (base_ + at < ordinary_before_) return false;
  size_t i = at + 1;
  for (;;) {
    for (; i < size_; ++i) {
      char c = buffer_[i];
      if (c != kCtrlZ && c != '\r' && c != '\n') {
        ordinary_before_ = base_ + i;
        return false;
      }
    }
    // Fill keeps the bytes from pos_ on, at the front of the buffer.
    const size_t ahead = i - pos_;
    const size_t atAhead = at - pos_;
    const bool more = Fill();
    i = pos_ + ahead;
    at = pos_ + atAhead;
    if (!more) {
      ended_ = true;
      return true;
    }
  }
}

bool LineReader::AtEnd() {
  if (pos_ >= size_ && !Fill()) return true;
  return buffer_[pos_] == kCtrlZ && CtrlZEndsText(pos_);
}

bool LineReader::SkipPrefix(std::string_view prefix) {
  while (size_ - pos_ < prefix.size() && Fill()) {
  }
  if (std::string_view(buffer_.data() + pos_, size_ - pos_).substr(0, prefix.size()) != prefix) {
    return false;
  }
  pos_ += prefix.size();
  return true;
}

int LineReader::PeekByte() {
  if (pos_ >= size_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

std::string_view LineReader::PeekBytes(size_t count) {
  while (size_ - pos_ < count && Fill()) {
  }
  return std::string_view(buffer_.data() + pos_, std::min(count, size_ - pos_));
}

int LineReader::ReadByte() {
  if (pos_ >= size_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

bool LineReader::ReadChunk(std::string& chunk) {
  if (pos_ >= size_ && !Fill()) return false;
  if (pos_ == 0) {
    // The whole buffer is unread: it is handed over instead of copied, and
    // the chunk's storage becomes the buffer.
    buffer_.resize(size_);
    chunk.swap(buffer_);
    base_ += size_;
    size_ = 0;
    if (!buffer_.empty()) buffer_[0] = '\n';  // the sentinel
    return true;
  }
  chunk.assign(buffer_, pos_, size_ - pos_);
  pos_ = size_;
  return true;
}

size_t LineReader::ReadInto(char* to, size_t room) {
  size_t got = std::min(room, size_ - pos_);
  std::memcpy(to, buffer_.data() + pos_, got);
  pos_ += got;
  while (got < room && !eof_) {
    const long n = ReadDescriptor(fd_, to + got, room - got);
    if (n <= 0) {
      if (n < 0) error_ = errno;
      eof_ = true;
      break;
    }
    got += static_cast<size_t>(n);
    base_ += static_cast<size_t>(n);
  }
  return got;
}

bool LineReader::ReadLine(std::string& line) {
  std::string_view view;
  const bool read = ReadLineView(view);
  line.assign(view);
  return read;
}

bool LineReader::ReadLineView(std::string_view& line) {
  // Most lines end in the buffer by CR LF or LF with no Ctrl-Z before: the
  // byte after a CR is in the buffer too, so nothing needs reading.
  if (pos_ < size_) {
    const char* const data = buffer_.data();
    const char* const stop = FindLineEnd(data + pos_, data + size_, data + buffer_.size());
    const size_t scan = static_cast<size_t>(stop - data);
    if (scan + 1 < size_ && *stop != kCtrlZ) {
      line = std::string_view(data + pos_, scan - pos_);
      pos_ = scan + (*stop == '\r' && stop[1] == '\n' ? 2 : 1);
      return true;
    }
  }
  return ReadLineViewSlowly(line);
}

// The line reaches the buffer's end (and more is read), or a Ctrl-Z stands
// in it, or the text is at its end. Out of line, so that the common case
// above saves and restores no registers for it.
[[gnu::noinline]] bool LineReader::ReadLineViewSlowly(std::string_view& line) {
  line = {};
  if (AtEnd()) return false;
  // The line begins at pos_, which stays there until its end is found, so
  // that a refill keeps the line's bytes; `scan` is where the search goes
  // on, and a refill moves it with them.
  size_t scan = pos_;
  for (;;) {
    // The line ends at the first CR, LF or Ctrl-Z.
    const char* data = buffer_.data();
    scan = static_cast<size_t>(FindLineEnd(data + scan, data + size_, data + buffer_.size()) - data);
    if (scan >= size_) {
      const size_t ahead = scan - pos_;
      const bool more = Fill();
      scan = pos_ + ahead;
      if (!more) break;  // the text ends without a line end
      continue;
    }
    if (buffer_[scan] != kCtrlZ) break;
    if (CtrlZEndsText(scan)) break;  // leave the Ctrl-Z: AtEnd() sees it
    ++scan;  // an ordinary byte of the line
  }
  size_t next = scan;
  if (scan < size_ && buffer_[scan] != kCtrlZ) {
    // The CR or LF that ends the line, and an LF after a CR, which may have
    // to be read first.
    next = scan + 1;
    if (buffer_[scan] == '\r') {
      if (next >= size_) {
        const size_t ahead = scan - pos_;
        Fill();
        scan = pos_ + ahead;
        next = scan + 1;
      }
      if (next < size_ && buffer_[next] == '\n') ++next;
    }
  }
  line = std::string_view(buffer_.data() + pos_, scan - pos_);
  pos_ = next;
  return true;
}

TextWriter::TextWriter(int fd) : fd_(fd) {}

TextWriter::TextWriter(std::string* target) : target_(target) {}

TextWriter::~TextWriter() { Close(); }

void TextWriter::WriteLine(std::string_view text) {
  buffer_.append(text);
  buffer_.append("\r\n");
  if (buffer_.size() >= kWriteChunk) Flush();
}

void TextWriter::WriteRaw(std::string_view bytes) {
  // A buffer's worth or more goes out as it stands, without a copy.
  if (bytes.size() >= kWriteChunk) {
    Flush();
    Deliver(bytes);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteChunk) Flush();
}

void TextWriter::WriteGathered(const std::vector<std::string_view>& pieces) {
  if (target_ != nullptr || fd_ < 0) {
    for (std::string_view piece : pieces) WriteRaw(piece);
    return;
  }
  std::vector<std::string_view> left;
  left.reserve(pieces.size() + 1);
  if (!buffer_.empty()) left.push_back(buffer_);
  for (std::string_view piece : pieces) {
    if (!piece.empty()) left.push_back(piece);
  }
  // A write may take fewer bytes than given: the rest is written again,
  // from the piece where it stopped.
  size_t first = 0;
  while (first < left.size() && error_ == 0) {
    const long n = WriteDescriptorPieces(fd_, left.data() + first, left.size() - first);
    if (n < 0) {
      error_ = errno;
      break;
    }
    size_t done = static_cast<size_t>(n);
    while (first < left.size() && done >= left[first].size()) done -= left[first++].size();
    if (first < left.size()) left[first].remove_prefix(done);
  }
  buffer_.clear();
}

void TextWriter::Deliver(std::string_view bytes) {
  if (target_ != nullptr) {
    target_->append(bytes);
    return;
  }
  if (fd_ < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const long n = WriteDescriptor(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      error_ = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
}

bool TextWriter::Flush() {
  Deliver(buffer_);
  buffer_.clear();
  return error_ == 0;
}

bool TextWriter::Close() {
  bool ok = Flush();
  if (fd_ >= 0) {
    if (CloseDescriptor(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    ok = error_ == 0;
  }
  target_ = nullptr;
  return ok;
}

}  // namespace verto
