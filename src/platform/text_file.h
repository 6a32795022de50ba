// Line-oriented text files: reading with the DOS line rules, writing with CR LF.
#ifndef VERTO_PLATFORM_TEXT_FILE_H_
#define VERTO_PLATFORM_TEXT_FILE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace verto {

// Reads lines from a file descriptor or from memory. A line ends at CR (a
// following LF is skipped) or at a lone LF. A Ctrl-Z byte ends the text
// when nothing but Ctrl-Z, CR and LF bytes follows it; anywhere else it is
// an ordinary byte of its line (an editor's arrow character in a string).
class LineReader {
 public:
  // Reads from an open descriptor, which the reader closes.
  explicit LineReader(int fd);
  // Reads from a copy of the given bytes.
  explicit LineReader(std::string bytes);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Makes every Ctrl-Z end the text, as the keyword tables are read.
  void EndAtAnyCtrlZ() { any_ctrl_z_ends_ = true; }
  // True when no byte is left before the end of the text (or a Ctrl-Z
  // that ends it).
  bool AtEnd();
  // Reads one line into `line`; false when the text is already at its end.
  bool ReadLine(std::string& line);
  // Reads one line without copying it: `line` views the reader's buffer and
  // holds only until the next call of any kind on the reader (a later read,
  // or AtEnd, may refill the buffer and move its bytes). False, with `line`
  // empty, when the text is already at its end.
  bool ReadLineView(std::string_view& line);
  // The bytes not yet read that the buffer holds (none when it holds no
  // more), for a caller that takes many lines at once where they stand;
  // the view holds until the next call on the reader. The byte after a
  // view that is not empty is an LF that belongs to no line (a sentinel, which a scan of a
  // line meets at the latest). Such a caller takes
  // only lines that end in the view by CR LF, LF or a CR with a byte after
  // it, and that hold no Ctrl-Z, and marks them read by Skip: every other
  // line it leaves to ReadLineView, which knows the rest of the rules.
  std::string_view Buffered() const {
    return std::string_view(buffer_.data() + pos_, size_ - pos_);
  }
  // Marks the first `count` bytes of Buffered() as read.
  void Skip(size_t count) { pos_ += count; }
  // Skips `prefix` when the bytes not yet read begin with it; true if so.
  bool SkipPrefix(std::string_view prefix);
  // Reads one byte; -1 at the end of the text (Ctrl-Z is returned as a byte).
  int ReadByte();
  // The next byte without reading it; -1 at the end of the text.
  int PeekByte();
  // Up to `count` of the next bytes without reading them (fewer at the end
  // of the file); the view holds until the next call on the reader.
  std::string_view PeekBytes(size_t count);
  // Moves every byte not yet read, up to a buffer's worth, into `chunk`,
  // Ctrl-Z included (the chunk's storage may be kept for the next read);
  // false when nothing is left.
  bool ReadChunk(std::string& chunk);
  // Moves up to `room` bytes not yet read to `to`: what the buffer holds,
  // then the file read straight into `to`, with no buffer between. Returns
  // how many; fewer than `room` only at the end of the text (or when a
  // read failed: see error()).
  size_t ReadInto(char* to, size_t room);
  // The error number of the last failed read (errno), 0 when none failed.
  int error() const { return error_; }
  // How many bytes of the text were read: the offset of the next one (after
  // a line, the first byte after its line end).
  unsigned long long Offset() const { return base_ + pos_; }

 private:
  bool Fill();
  bool ReadLineViewSlowly(std::string_view& line);
  // Whether the Ctrl-Z at `at` (pos_ or later) ends the text; may read
  // ahead, which moves the bytes from pos_ on to the front of the buffer:
  // `at` then still indexes the same byte.
  bool CtrlZEndsText(size_t& at);

  int fd_ = -1;
  // What one read asks for at most: 64 KiB, or less for a smaller file.
  size_t read_size_ = size_t{1} << 16;
  // Storage; bytes pos_ to size_ are not read yet, and buffer_[size_] is
  // the sentinel LF (see Buffered).
  std::string buffer_;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool eof_ = false;
  int error_ = 0;
  bool any_ctrl_z_ends_ = false;
  bool ended_ = false;            // a Ctrl-Z at pos_ was found to end the text
  unsigned long long base_ = 0;   // offset in the text of buffer_[0]
  unsigned long long ordinary_before_ = 0;  // every Ctrl-Z before it is ordinary
};

// Collects lines and writes them, each ended by CR LF, to a descriptor or to
// a string in memory.
class TextWriter {
 public:
  explicit TextWriter(int fd);
  explicit TextWriter(std::string* target);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Appends `text` and a CR LF line end.
  void WriteLine(std::string_view text);
  // Appends bytes as they stand.
  void WriteRaw(std::string_view bytes);
  // Appends the pieces in turn, with what is buffered before them, in as
  // few writes as the system allows (one, where it takes several pieces at
  // once): for an output assembled from parts held apart.
  void WriteGathered(const std::vector<std::string_view>& pieces);
  // Writes out what is buffered; false (with error() set) when writing failed.
  bool Flush();
  // Flushes and closes; false when any write failed.
  bool Close();
  int error() const { return error_; }

 private:
  // Copies a file onto the descriptor, by the system, and records a
  // failed write.
  friend class DiskFileSystem;

  // Writes bytes to the descriptor or the target string.
  void Deliver(std::string_view bytes);

  int fd_ = -1;
  std::string* target_ = nullptr;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace verto

#endif  // VERTO_PLATFORM_TEXT_FILE_H_
