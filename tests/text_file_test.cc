// LineReader's DOS line rules and TextWriter's CR LF lines,
// in memory and on descriptors across the reader's 64 KiB buffer.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/text_file.h"
#include "support/e2e.h"

namespace verto::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr size_t kChunk = 1 << 16;  // the reader's buffer

// How a test reads lines: copied into a string (ReadLine), as views of the
// reader's buffer (ReadLineView), taking turns, as the driver reads a line
// in place and its continuation lines as copies, or as the driver's copy
// of untouched lines takes them: the whole lines that the buffer holds
// (Buffered, then Skip), and the line they stop before by ReadLineView.
enum class Way { kCopies, kViews, kTurns, kBuffered };

// The lines at the start of `view` that end in it by CR LF, LF or a CR
// with a byte after it and hold no Ctrl-Z, added to `lines`; the bytes
// they take, their ends included.
size_t TakeWholeLines(std::string_view view, Lines& lines) {
  size_t taken = 0;
  for (;;) {
    const size_t end = view.find_first_of(std::string_view("\r\n\x1A", 3), taken);
    if (end == std::string_view::npos || view[end] == '\x1A') return taken;
    if (view[end] == '\r' && end + 1 == view.size()) return taken;
    lines.emplace_back(view.substr(taken, end - taken));
    taken = end + (view[end] == '\r' && view[end + 1] == '\n' ? 2 : 1);
  }
}

Lines ReadAll(LineReader& reader, Way way = Way::kCopies) {
  Lines lines;
  std::string line;
  std::string_view view;
  for (bool asView = way == Way::kViews;; asView = way == Way::kTurns ? !asView : asView) {
    if (way == Way::kBuffered) {
      const std::string_view buffered = reader.Buffered();
      // The sentinel after the bytes, which a scan of a line meets at the
      // latest.
      if (!buffered.empty()) {
        EXPECT_EQ(buffered.data()[buffered.size()], '\n');
      }
      const unsigned long long offset = reader.Offset();
      const size_t taken = TakeWholeLines(buffered, lines);
      reader.Skip(taken);
      EXPECT_EQ(reader.Offset(), offset + taken);
      if (!reader.ReadLineView(view)) break;
      lines.emplace_back(view);
    } else if (asView) {
      if (!reader.ReadLineView(view)) break;
      // The view is read before the next call on the reader.
      lines.emplace_back(view);
    } else {
      if (!reader.ReadLine(line)) break;
      lines.push_back(line);
    }
    if (lines.size() > 1000000) break;  // a reader that never ends
  }
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.ReadLine(line)) << "a reader at its end stays there";
  EXPECT_EQ(line, "");
  EXPECT_FALSE(reader.ReadLineView(view));
  EXPECT_TRUE(view.empty());
  return lines;
}

// The lines read each way, which must agree.
Lines ReadBytes(const std::string& bytes) {
  Lines lines[4];
  for (Way way : {Way::kCopies, Way::kViews, Way::kTurns, Way::kBuffered}) {
    LineReader reader(bytes);
    lines[static_cast<int>(way)] = ReadAll(reader, way);
  }
  EXPECT_EQ(lines[1], lines[0]) << "read as views";
  EXPECT_EQ(lines[2], lines[0]) << "read as views and copies in turn";
  EXPECT_EQ(lines[3], lines[0]) << "read as whole lines of the buffer";
  return lines[0];
}

// A descriptor reading the bytes from a file of the scratch directory.
int FileWith(const ScratchDir& dir, const std::string& bytes) {
  dir.Write("in.txt", bytes);
  int fd = open((dir.path() + "/in.txt").c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  return fd;
}

Lines ReadFromFile(const std::string& bytes) {
  ScratchDir dir;
  Lines lines[4];
  for (Way way : {Way::kCopies, Way::kViews, Way::kTurns, Way::kBuffered}) {
    LineReader reader(FileWith(dir, bytes));
    lines[static_cast<int>(way)] = ReadAll(reader, way);
    EXPECT_EQ(reader.error(), 0);
  }
  EXPECT_EQ(lines[1], lines[0]) << "read as views";
  EXPECT_EQ(lines[2], lines[0]) << "read as views and copies in turn";
  EXPECT_EQ(lines[3], lines[0]) << "read as whole lines of the buffer";
  return lines[0];
}

const struct LineCase {
  std::string what, bytes;
  Lines lines;
} kLineCases[] = {
    {"CR LF", "A\r\nB\r\n", {"A", "B"}},
    {"CR", "A\rB\r", {"A", "B"}},
    {"lone LF", "A\nB\n", {"A", "B"}},
    {"LF CR is two line ends", "A\n\rB", {"A", "", "B"}},
    {"CR CR LF", "A\r\r\nB", {"A", "", "B"}},
    {"LF LF", "A\n\nB", {"A", "", "B"}},
    {"mixed", "A\r\nB\rC\nD\r\n", {"A", "B", "C", "D"}},
    {"no final line end", "A\r\nB", {"A", "B"}},
    {"one line without end", "ABC", {"ABC"}},
    {"empty lines", "\r\n\r\n", {"", ""}},
    {"only a CR", "\r", {""}},
    {"empty text", "", {}},
    // A Ctrl-Z ends the text only where nothing but Ctrl-Z, CR and LF
    // follows it; elsewhere it is a byte of its line.
    {"Ctrl-Z in the middle of a line", "AB\x1A" "CD\r\nEF\r\n", {"AB\x1A" "CD", "EF"}},
    {"Ctrl-Z at a line start", "A\r\n\x1A" "B\r\n", {"A", "\x1A" "B"}},
    {"Ctrl-Z after the CR of a line", "A\r\x1A\n", {"A"}},
    {"Ctrl-Z at the end", "A\r\nB\r\n\x1A", {"A", "B"}},
    {"Ctrl-Z first", "\x1A" "A\r\n", {"\x1A" "A"}},
    {"Ctrl-Z alone", "\x1A", {}},
    {"Ctrl-Z then line ends and Ctrl-Z", "A\x1A\r\n\x1A\x1A\n\r", {"A"}},
    {"Ctrl-Z then line ends then text", "A\x1A\r\n\r\nB", {"A\x1A", "", "B"}},
    {"NUL kept", std::string("A\0B\r\n\0\r\n", 8), {std::string("A\0B", 3), std::string(1, '\0')}},
    {"bytes 128 to 255 kept", "\x80\xC4\xFF\r\n\xFC", {"\x80\xC4\xFF", "\xFC"}},
    {"tabs and blanks kept", " \tA \t\r\n", {" \tA \t"}},
};

TEST(LineReader, LineRulesInMemory) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadBytes(c.bytes), c.lines);
  }
}

TEST(LineReader, LineRulesFromADescriptor) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadFromFile(c.bytes), c.lines);
  }
}

TEST(LineReader, SkipPrefixSkipsOnlyTheWholePrefix) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    std::string what, bytes;
    bool skipped;
    Lines lines;
  } cases[] = {
      {"the prefix and a line", mark + "A\r\nB", true, {"A", "B"}},
      {"the prefix alone", mark, true, {}},
      {"the prefix and a Ctrl-Z that ends the text", mark + "\x1A\r\n", true, {}},
      {"the prefix twice", mark + mark, true, {mark}},
      {"a part of the prefix", "\xEF\xBB" "A", false, {"\xEF\xBB" "A"}},
      {"shorter than the prefix", "\xEF\xBB", false, {"\xEF\xBB"}},
      {"empty text", "", false, {}},
      {"another start", "A" + mark, false, {"A" + mark}},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LineReader memory(c.bytes);
    EXPECT_EQ(memory.SkipPrefix(mark), c.skipped);
    EXPECT_EQ(ReadAll(memory), c.lines);
    LineReader file(FileWith(dir, c.bytes));
    EXPECT_EQ(file.SkipPrefix(mark), c.skipped);
    EXPECT_EQ(ReadAll(file), c.lines);
  }
}

// Reads the text line by line and checks Offset after each line: the bytes
// since the last offset are the line and one line end, and what follows
// the last line is nothing or a Ctrl-Z that ends the text.
void ExpectOffsetsCutTheText(LineReader& reader, const std::string& bytes) {
  EXPECT_EQ(reader.Offset(), 0u);
  size_t at = 0;
  std::string line;
  while (reader.ReadLine(line)) {
    const size_t next = static_cast<size_t>(reader.Offset());
    ASSERT_LE(next, bytes.size());
    ASSERT_EQ(bytes.compare(at, line.size(), line), 0) << "line at " << at;
    const std::string end = bytes.substr(at + line.size(), next - at - line.size());
    EXPECT_TRUE(end == "\r\n" || end == "\r" || end == "\n" || (end.empty() && next == bytes.size()) ||
                (end.empty() && bytes[next] == '\x1A'))
        << "line end at " << at + line.size();
    at = next;
  }
  EXPECT_EQ(bytes.find_first_not_of(std::string("\x1A\r\n", 3), at), std::string::npos);
  EXPECT_TRUE(at == bytes.size() || bytes[at] == '\x1A');
}

TEST(LineReader, OffsetCutsTheTextIntoItsLinesAndTheirEnds) {
  const std::string first(kChunk - 1, 'a');
  std::vector<std::string> texts;
  for (const LineCase& c : kLineCases) texts.push_back(c.bytes);
  // A CR LF, a lone CR and a Ctrl-Z on the boundary of the first read.
  for (const char* tail : {"\r\nB\r\n", "\rB", "\r", "\x1A" "C", "\x1A\r\n\x1A", "\n\x1A"}) {
    texts.push_back(first + tail);
  }
  ScratchDir dir;
  for (const std::string& bytes : texts) {
    SCOPED_TRACE(bytes.size() < 40 ? bytes : "a long line and " + bytes.substr(first.size()));
    LineReader inMemory(bytes);
    ExpectOffsetsCutTheText(inMemory, bytes);
    LineReader fromFile(FileWith(dir, bytes));
    ExpectOffsetsCutTheText(fromFile, bytes);
  }
}

TEST(LineReader, AtEndSeesTheEndBeforeTheReadFails) {
  LineReader empty(std::string(""));
  EXPECT_TRUE(empty.AtEnd());

  LineReader one(std::string("A\r\n"));
  EXPECT_FALSE(one.AtEnd());
  std::string line;
  ASSERT_TRUE(one.ReadLine(line));
  EXPECT_EQ(line, "A");
  EXPECT_TRUE(one.AtEnd()) << "the line end of the last line is consumed";

  LineReader blank(std::string("\r\n"));
  EXPECT_FALSE(blank.AtEnd()) << "an empty line is still a line";
  ASSERT_TRUE(blank.ReadLine(line));
  EXPECT_EQ(line, "");
  EXPECT_TRUE(blank.AtEnd());

  LineReader stop(std::string("A\r\n\x1A\r\n"));
  ASSERT_TRUE(stop.ReadLine(line));
  EXPECT_TRUE(stop.AtEnd()) << "a Ctrl-Z followed only by line ends is the end";

  LineReader arrow(std::string("A\r\n\x1A" "B"));
  ASSERT_TRUE(arrow.ReadLine(line));
  EXPECT_FALSE(arrow.AtEnd()) << "a Ctrl-Z followed by text is a byte of its line";
  ASSERT_TRUE(arrow.ReadLine(line));
  EXPECT_EQ(line, "\x1A" "B");

  LineReader lone_cr(std::string("A\r"));
  ASSERT_TRUE(lone_cr.ReadLine(line));
  EXPECT_TRUE(lone_cr.AtEnd());
}

TEST(LineReader, AtEndDoesNotConsume) {
  LineReader reader(std::string("AB\r\nC"));
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_FALSE(reader.AtEnd());
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "AB");
  EXPECT_FALSE(reader.AtEnd());
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "C");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(LineReader, ReadByteGivesUnsignedCodesAndCtrlZ) {
  LineReader reader(std::string("\xFC\x1A" "A", 3));
  EXPECT_EQ(reader.ReadByte(), 252);
  EXPECT_EQ(reader.ReadByte(), 26) << "Ctrl-Z comes back as a byte";
  EXPECT_EQ(reader.ReadByte(), 'A');
  EXPECT_EQ(reader.ReadByte(), -1);
  EXPECT_EQ(reader.ReadByte(), -1);

  LineReader empty(std::string(""));
  EXPECT_EQ(empty.ReadByte(), -1);
}

TEST(LineReader, ReadChunkGivesTheRestCtrlZIncluded) {
  LineReader reader(std::string("A\r\nB\x1A" "C"));
  std::string line, chunk;
  ASSERT_TRUE(reader.ReadLine(line));
  ASSERT_TRUE(reader.ReadChunk(chunk));
  EXPECT_EQ(chunk, "B\x1A" "C");
  EXPECT_FALSE(reader.ReadChunk(chunk));
}

TEST(LineReader, ReadChunkFromADescriptorGivesEveryByte) {
  ScratchDir dir;
  std::string bytes;
  for (size_t i = 0; i < 3 * kChunk + 17; ++i) bytes.push_back(static_cast<char>(i * 7));
  LineReader reader(FileWith(dir, bytes));
  std::string all, chunk;
  while (reader.ReadChunk(chunk)) {
    EXPECT_LE(chunk.size(), kChunk);
    // Whole chunks but the last (the byte kept for the sentinel comes
    // on top of a read).
    if (all.size() + chunk.size() < bytes.size()) {
      EXPECT_EQ(chunk.size(), kChunk);
    }
    all += chunk;
  }
  EXPECT_EQ(all, bytes);
}

TEST(LineReader, LineLongerThanTheBuffer) {
  std::string long_line(3 * kChunk + 123, 'x');
  for (size_t i = 0; i < long_line.size(); i += 1000) {
    long_line[i] = static_cast<char>('A' + i % 26);
  }
  Lines expected{"first", long_line, "last"};
  EXPECT_EQ(ReadFromFile("first\r\n" + long_line + "\r\nlast"), expected);
  EXPECT_EQ(ReadFromFile("first\n" + long_line + "\rlast\r\n"), expected);
}

TEST(LineReader, CrAtTheEndOfABufferFollowedByLf) {
  // The CR is the last byte of the first 64 KiB read, its LF the first of
  // the next: one line end, not two.
  std::string first(kChunk - 1, 'a');
  EXPECT_EQ(ReadFromFile(first + "\r\nB\r\n"), (Lines{first, "B"}));
  // A CR there followed by another byte is a line end of its own.
  EXPECT_EQ(ReadFromFile(first + "\rB"), (Lines{first, "B"}));
  EXPECT_EQ(ReadFromFile(first + "\r\rB"), (Lines{first, "", "B"}));
  // A CR that is the last byte of the file, on the boundary.
  EXPECT_EQ(ReadFromFile(first + "\r"), (Lines{first}));
}

TEST(LineReader, LineEndsAndCtrlZOnTheBufferBoundary) {
  std::string full(kChunk, 'b');
  EXPECT_EQ(ReadFromFile(full + "\r\nC"), (Lines{full, "C"}));  // CR first of the second read
  EXPECT_EQ(ReadFromFile(full + "\nC"), (Lines{full, "C"}));
  EXPECT_EQ(ReadFromFile(full + "\x1A" "C\r\n"), (Lines{full + "\x1A" "C"}));
  EXPECT_EQ(ReadFromFile(full + "\x1A\r\n"), (Lines{full}));
  std::string shorter(kChunk - 1, 'b');
  // The Ctrl-Z is the last byte of the first read: what follows it decides.
  EXPECT_EQ(ReadFromFile(shorter + "\x1A" "C"), (Lines{shorter + "\x1A" "C"}));
  EXPECT_EQ(ReadFromFile(shorter + "\x1A\r\n\x1A"), (Lines{shorter}));
  EXPECT_EQ(ReadFromFile(shorter + "\x1A\r\n\r\nD"), (Lines{shorter + "\x1A", "", "D"}));
  EXPECT_EQ(ReadFromFile(shorter + "\n\x1A"), (Lines{shorter}));
}

TEST(LineReader, ALineThatARefillMovesKeepsItsBytes) {
  // A line that begins after the start of the buffer and reaches past its
  // end: the refill moves the bytes read so far to the front, and a view
  // (ReadFromFile reads each way) must still see them all, whether the
  // line's end, a CR before its LF or a Ctrl-Z is what lies on the boundary.
  const std::string head = "A\r\n";
  const std::string body(kChunk - head.size() - 1, 'c');  // ends one before the boundary
  EXPECT_EQ(ReadFromFile(head + body + "x\r\nD"), (Lines{"A", body + "x", "D"}));
  EXPECT_EQ(ReadFromFile(head + body + "\r\nD"), (Lines{"A", body, "D"}));
  EXPECT_EQ(ReadFromFile(head + body + "\rD"), (Lines{"A", body, "D"}));
  EXPECT_EQ(ReadFromFile(head + body + "\x1A" "D\r\n"), (Lines{"A", body + "\x1A" "D"}));
  EXPECT_EQ(ReadFromFile(head + body + "\x1A\r\n\x1A"), (Lines{"A", body}));
  EXPECT_EQ(ReadFromFile(head + body + "xyz"), (Lines{"A", body + "xyz"}));
  EXPECT_EQ(ReadFromFile(head + body + "x" + std::string(2 * kChunk, 'y') + "\nE"),
            (Lines{"A", body + "x" + std::string(2 * kChunk, 'y'), "E"}));
}

TEST(LineReader, AViewLastsUntilTheNextCall) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; i <= 30000; ++i) bytes += "LINE " + std::to_string(i) + "\r\n";
  LineReader reader(FileWith(dir, bytes));
  std::string_view view;
  ASSERT_TRUE(reader.ReadLineView(view));
  EXPECT_EQ(view, "LINE 0");
  EXPECT_EQ(view, "LINE 0") << "nothing else was read";
  std::string copy;
  for (int i = 1; i < 30000; i += 2) {
    ASSERT_TRUE(reader.ReadLineView(view));
    ASSERT_EQ(view, "LINE " + std::to_string(i));
    ASSERT_TRUE(reader.ReadLine(copy));  // a continuation line, say
    ASSERT_EQ(copy, "LINE " + std::to_string(i + 1));
  }
  EXPECT_FALSE(reader.ReadLineView(view));
}

TEST(LineReader, ManyLinesAcrossManyBuffers) {
  std::string bytes;
  Lines expected;
  const char* ends[] = {"\r\n", "\r", "\n"};
  for (int i = 0; i < 40000; ++i) {
    expected.push_back("LINE " + std::to_string(i));
    bytes += expected.back() + ends[i % 3];
  }
  ASSERT_GT(bytes.size(), 6 * kChunk);
  EXPECT_EQ(ReadFromFile(bytes), expected);
}

TEST(LineReader, EveryLineLengthAndEndAroundTheBlocksCompared) {
  // The line end is searched 64 bytes at a time, then sixteen at a time:
  // lines of every length up to past both, each end, and a last line
  // without an end whose buffer still holds line ends of the earlier read
  // after its text.
  const char* ends[] = {"\r\n", "\r", "\n"};
  std::string bytes;
  Lines expected;
  for (int round = 0; round < 200; ++round) {
    for (size_t length = 0; length <= 100; ++length) {
      expected.push_back(std::string(length, static_cast<char>('a' + length % 26)));
      // An empty line after a lone CR ends with CR LF: a lone LF there
      // would join the CR into one line end.
      bytes += expected.back() + (length == 0 ? "\r\n" : ends[(round + length) % 3]);
    }
  }
  ASSERT_GT(bytes.size(), 3 * kChunk);
  expected.push_back("TAIL WITHOUT END");
  bytes += expected.back();
  EXPECT_EQ(ReadBytes(bytes), expected);
  EXPECT_EQ(ReadFromFile(bytes), expected);
}

TEST(LineReader, OrdinaryCtrlZBytesAcrossManyBuffers) {
  // Ctrl-Z bytes inside lines and right before their ends, in every part
  // of the buffers: each is a byte of its line, as text follows it.
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 40000; ++i) {
    std::string line = "L" + std::to_string(i);
    if (i % 7 == 0) line.insert(1, 1, '\x1A');
    if (i % 11 == 0) line.push_back('\x1A');
    expected.push_back(line);
    bytes += line + (i % 2 == 0 ? "\r\n" : "\n");
  }
  bytes += "\x1A\x1A\r\n";  // these end the text
  ASSERT_GT(bytes.size(), 4 * kChunk);
  EXPECT_EQ(ReadFromFile(bytes), expected);
  EXPECT_EQ(ReadBytes(bytes), expected);
}

TEST(LineReader, PipeDeliveringTheLfAfterTheCrInALaterRead) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    const char* pieces[] = {"ONE\r", "\nTWO\r", "\n\r",     "\nTHREE",
                            "\x1A",  "\r\n",     "FOUR\x1A", "\r\n\x1A"};
    for (const char* piece : pieces) {
      ssize_t n = write(fd, piece, std::char_traits<char>::length(piece));
      (void)n;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(fd);
  });
  LineReader reader(fds[0]);
  Lines lines = ReadAll(reader, Way::kTurns);
  writer.join();
  EXPECT_EQ(lines, (Lines{"ONE", "TWO", "", "THREE\x1A", "FOUR"}));
  EXPECT_EQ(reader.error(), 0);
}

TEST(LineReader, PeekBytesWaitsForTheBytesAskedForAndReadsNone) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    for (const char* piece : {"AB", "CD\r\n", "EF"}) {
      ssize_t n = write(fd, piece, std::char_traits<char>::length(piece));
      (void)n;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(fd);
  });
  LineReader reader(fds[0]);
  EXPECT_EQ(reader.PeekBytes(5), "ABCD\r");
  EXPECT_EQ(reader.PeekBytes(100), "ABCD\r\nEF") << "fewer at the end of the file";
  Lines lines = ReadAll(reader);
  writer.join();
  EXPECT_EQ(lines, (Lines{"ABCD", "EF"}));
  EXPECT_EQ(reader.PeekBytes(4), "");
}

TEST(LineReader, AFileThatGrowsAfterItIsOpenedIsReadToItsEnd) {
  // A file smaller than a chunk is read into a buffer of its size; its
  // size when opened only sizes the first read, and what is written after
  // is read too.
  ScratchDir dir;
  const int fd = FileWith(dir, "A\r\nB");
  LineReader reader(fd);
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "A");
  const std::string more = "C\r\n" + std::string(2 * kChunk, 'x') + "\r\nD\r\n";
  const int append = open((dir.path() + "/in.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(append, 0);
  ASSERT_EQ(write(append, more.data(), more.size()), static_cast<ssize_t>(more.size()));
  close(append);
  EXPECT_EQ(ReadAll(reader), (Lines{"BC", std::string(2 * kChunk, 'x'), "D"}));
}

TEST(LineReader, ClosesItsDescriptor) {
  ScratchDir dir;
  int fd = FileWith(dir, "A\r\n");
  { LineReader reader(fd); }
  errno = 0;
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(LineReader, ReadFailureIsReported) {
  ScratchDir dir;
  int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);  // read() of a directory fails
  ASSERT_GE(fd, 0);
  LineReader reader(fd);
  std::string line;
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.error(), EISDIR);
}

TEST(TextWriter, EndsEveryLineWithCrLf) {
  std::string target;
  {
    TextWriter writer(&target);
    writer.WriteLine("A");
    writer.WriteLine("");
    writer.WriteLine(" ");
    writer.WriteRaw("raw");
    writer.WriteLine(std::string("\0\x80\xFF", 3));
    EXPECT_TRUE(writer.Close());
  }
  EXPECT_EQ(target, std::string("A\r\n\r\n \r\nraw\0\x80\xFF\r\n", 16));
}

TEST(TextWriter, FlushDeliversWhatIsBuffered) {
  std::string target;
  TextWriter writer(&target);
  writer.WriteLine("A");
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(target, "A\r\n");
  writer.WriteRaw("B");
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(target, "A\r\nB");
  EXPECT_EQ(writer.error(), 0);
}

TEST(TextWriter, LargeRawBlocksKeepTheirPlaceAmongTheLines) {
  // A block of a buffer's worth or more goes out without being buffered,
  // after the lines before it.
  const std::string block(2 * kChunk + 5, 'r');
  std::string expected = "A\r\n" + block + "B\r\n" + block;
  std::string target;
  {
    TextWriter writer(&target);
    writer.WriteLine("A");
    writer.WriteRaw(block);
    writer.WriteLine("B");
    writer.WriteRaw(block);
    EXPECT_TRUE(writer.Close());
  }
  EXPECT_EQ(target, expected);
  ScratchDir dir;
  std::string path = dir.path() + "/out.txt";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  {
    TextWriter writer(fd);
    writer.WriteLine("A");
    writer.WriteRaw(block);
    writer.WriteLine("B");
    writer.WriteRaw(block);
    EXPECT_TRUE(writer.Close());
  }
  EXPECT_EQ(dir.Read("out.txt"), expected);
}

TEST(TextWriter, DestructorWritesWhatIsLeft) {
  std::string target;
  { TextWriter(&target).WriteLine("LAST"); }
  EXPECT_EQ(target, "LAST\r\n");
}

TEST(TextWriter, WritesLargeFilesToADescriptor) {
  ScratchDir dir;
  std::string path = dir.path() + "/out.txt";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    TextWriter writer(fd);
    for (int i = 0; i < 30000; ++i) {
      std::string line =
          "PRINT " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), ' ');
      writer.WriteLine(line);
      expected += line + "\r\n";
    }
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(writer.error(), 0);
  }
  ASSERT_GT(expected.size(), 4 * kChunk);
  EXPECT_EQ(dir.Read("out.txt"), expected);
  // And it reads back line by line.
  Lines back = ReadFromFile(expected);
  ASSERT_EQ(back.size(), 30000u);
  EXPECT_EQ(back[29999], "PRINT 29999" + std::string(29999 % 50, ' '));
}

TEST(TextWriter, GatheredPiecesFollowWhatIsBufferedInOrder) {
  // Empty pieces, a block of several buffers' worth, and more pieces than
  // one system call takes.
  std::vector<std::string> kept = {"", "b", std::string(3 * kChunk + 7, 'r'), ""};
  for (int i = 0; i < 150; ++i) kept.push_back(std::to_string(i) + ",");
  std::vector<std::string_view> pieces(kept.begin(), kept.end());
  std::string expected = "A\r\n";
  for (const std::string& piece : kept) expected += piece;
  expected += "Z\r\n";
  const auto write = [&](TextWriter& writer) {
    writer.WriteLine("A");
    writer.WriteGathered(pieces);
    writer.WriteLine("Z");
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(writer.error(), 0);
  };
  std::string target;
  {
    TextWriter writer(&target);
    write(writer);
  }
  EXPECT_TRUE(target == expected);
  ScratchDir dir;
  int fd = open((dir.path() + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  {
    TextWriter writer(fd);
    write(writer);
  }
  EXPECT_TRUE(dir.Read("out.txt") == expected);
}

TEST(TextWriter, WriteFailureIsReported) {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  TextWriter writer(fd);
  writer.WriteLine("A");
  EXPECT_FALSE(writer.Close());
  EXPECT_EQ(writer.error(), ENOSPC);
  int again = open("/dev/full", O_WRONLY);
  ASSERT_GE(again, 0);
  TextWriter gathered(again);
  gathered.WriteGathered({"A", "B"});
  EXPECT_EQ(gathered.error(), ENOSPC);
  EXPECT_FALSE(gathered.Close());
}

}  // namespace
}  // namespace verto::testing
