// The output lines written in room that a block source hands out: where
// they stand, what happens when the room runs out or none is given, and
// that the lines read back the same wherever they were written.
#include "core/output_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace verto::testing {
namespace {

// Hands out rooms of the sizes given, in turn, then none; keeps them.
class Rooms final : public OutputBlockSource {
 public:
  explicit Rooms(std::vector<size_t> sizes) : sizes_(std::move(sizes)) {}
  std::span<char> NextRoom(size_t bytes) override {
    asked.push_back(bytes);
    if (handed_ == sizes_.size()) return {};
    rooms.push_back(std::make_unique<char[]>(sizes_[handed_]));
    return {rooms.back().get(), sizes_[handed_++]};
  }
  bool InRoom(const char* at, size_t i) const {
    return i < rooms.size() && at >= rooms[i].get() && at < rooms[i].get() + sizes_[i];
  }

  std::vector<size_t> asked;
  std::vector<std::unique_ptr<char[]>> rooms;

 private:
  std::vector<size_t> sizes_;
  size_t handed_ = 0;
};

using Lines = std::vector<std::string>;

TEST(OutputLines, LinesHandedOutInPlaceStayAndLaterOnesFollowThem) {
  Rooms rooms({64});
  OutputLines lines;
  lines.UseBlocks(&rooms);
  lines.Add("PRINT 1");
  lines.AddLine("X = 2", 5);
  ASSERT_TRUE(rooms.InRoom(lines.text().data(), 0));
  EXPECT_EQ(lines.text(), "PRINT 1\r\nX = 2\r\n");
  const char* kept = lines.text().data();
  lines.KeepInPlace();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(lines.bytes(), 0u);
  lines.Add("END");
  EXPECT_EQ(lines.text().data(), kept + 16);
  EXPECT_EQ(std::string(kept, 21), "PRINT 1\r\nX = 2\r\nEND\r\n");
  EXPECT_EQ(lines.ToVector(), Lines{"END"});
  // Dropped lines leave their place to the next ones.
  lines.clear();
  lines.Add("STOP");
  EXPECT_EQ(lines.text().data(), kept + 16);
}

TEST(OutputLines, WaitingLinesMoveWholeWhenTheRoomRunsOut) {
  // The second room takes the lines of the first that were not handed out;
  // with no third room, the list's own buffer takes them.
  Rooms rooms({24, 48});
  OutputLines lines;
  lines.UseBlocks(&rooms);
  lines.Add("A = 1");  // 7 bytes
  lines.KeepInPlace();
  lines.Add("B = 2");
  lines.Add("C = 3", "3");  // 8 more: 15 of the room's 17 left
  lines.Add("D = 4");       // does not fit: moves
  ASSERT_EQ(rooms.rooms.size(), 2u);
  EXPECT_TRUE(rooms.InRoom(lines.text().data(), 1));
  EXPECT_EQ(lines.ToVector(), (Lines{"B = 2", "C = 33", "D = 4"}));
  EXPECT_EQ(std::string(rooms.rooms[0].get(), 7), "A = 1\r\n");
  lines.Add(std::string(40, 'x'));
  EXPECT_FALSE(rooms.InRoom(lines.text().data(), 0) || rooms.InRoom(lines.text().data(), 1));
  EXPECT_EQ(lines.ToVector(), (Lines{"B = 2", "C = 33", "D = 4", std::string(40, 'x')}));
  EXPECT_EQ(rooms.asked.size(), 3u);
}

TEST(OutputLines, WithoutBlocksTheLinesAreInTheirOwnBufferCopiesAndMovesKeepThem) {
  Rooms rooms({1 << 10});
  OutputLines lines;
  lines.UseBlocks(&rooms);
  lines.Add("REM a");
  lines.Add("REM b");
  // A copy is written in its own room, never in the source's.
  OutputLines copy = lines;
  copy.Add("REM c");
  EXPECT_FALSE(rooms.InRoom(copy.text().data(), 0));
  EXPECT_EQ(copy.ToVector(), (Lines{"REM a", "REM b", "REM c"}));
  // A move takes the room and the source along.
  OutputLines moved = std::move(lines);
  EXPECT_TRUE(rooms.InRoom(moved.text().data(), 0));
  // Assigning a copy keeps the list's own room.
  OutputLines other;
  other.Add("REM z");
  moved = static_cast<const OutputLines&>(other);
  EXPECT_TRUE(rooms.InRoom(moved.text().data(), 0));
  EXPECT_EQ(moved.ToVector(), Lines{"REM z"});
  // Leaving the blocks takes the waiting lines out of them.
  moved.UseBlocks(nullptr);
  EXPECT_FALSE(rooms.InRoom(moved.text().data(), 0));
  EXPECT_EQ(moved.ToVector(), Lines{"REM z"});
  moved.Add(std::string(5000, 'y'));
  EXPECT_EQ(rooms.asked.size(), 1u);
  EXPECT_EQ(moved.size(), 2u);
}

TEST(OutputLines, EachLineReadsBackHoweverItWasAdded) {
  // Lines are found by their ends when asked for: asked for between adds,
  // after lines added in one piece, and after a copy.
  OutputLines lines;
  lines.AddLines("CLS\r\r\n\r\nBEEP 1\r\n", 3);
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "");
  lines.Add("A", "B", "C");
  lines.AddLine("END", 3);
  EXPECT_EQ(lines[4], "END");
  EXPECT_EQ(lines.ToVector(), (Lines{"CLS\r", "", "BEEP 1", "ABC", "END"}));
  OutputLines copy = lines;
  EXPECT_EQ(copy[0], "CLS\r");
  lines.clear();
  lines.Add("STOP");
  EXPECT_EQ(lines[0], "STOP");
  EXPECT_EQ(copy.ToVector(), (Lines{"CLS\r", "", "BEEP 1", "ABC", "END"}));
}

}  // namespace
}  // namespace verto::testing
