// The unified diff built from the map of what each part of the old text
// became, with every line as patch reads it.
#include "run/unified_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verto::testing {
namespace {

using Lines = std::vector<std::string>;

// Parts of one old line each, becoming the given new lines; every line
// ends with `end`.
struct Map {
  std::vector<Lines> old;
  std::vector<Lines> now;
  std::string Diff(int context = 3, const std::string& end = "\n") const {
    std::string oldText, newText;
    std::vector<DiffPiece> pieces;
    for (size_t i = 0; i < old.size(); ++i) {
      for (const std::string& line : old[i]) oldText += line + end;
      for (const std::string& line : now[i]) newText += line + end;
      pieces.push_back({oldText.size(), newText.size()});
    }
    return UnifiedDiff("A", "B", oldText, newText, pieces, context);
  }
};

Map Numbered(int n) {
  Map map;
  for (int i = 1; i <= n; ++i) {
    map.old.push_back({"l" + std::to_string(i)});
    map.now.push_back({"l" + std::to_string(i)});
  }
  return map;
}

TEST(UnifiedDiff, NothingChangedIsNoDiff) { EXPECT_EQ(Numbered(5).Diff(), ""); }

TEST(UnifiedDiff, OneChangedLineWithItsContext) {
  Map map = Numbered(10);
  map.now[4] = {"L5"};
  EXPECT_EQ(map.Diff(), "--- A\n+++ B\n@@ -2,7 +2,7 @@\n l2\n l3\n l4\n-l5\n+L5\n l6\n l7\n l8\n");
}

TEST(UnifiedDiff, AnInsertionAtTheStartAndALineThatBecomesTwo) {
  Map map = Numbered(2);
  map.old.insert(map.old.begin(), Lines{});
  map.now.insert(map.now.begin(), Lines{"head"});
  map.now[2] = {"l2", "more"};
  EXPECT_EQ(map.Diff(), "--- A\n+++ B\n@@ -1,2 +1,4 @@\n+head\n l1\n-l2\n+l2\n+more\n");
}

TEST(UnifiedDiff, ChangesFarApartMakeTwoHunksAndNearOnesOne) {
  Map far = Numbered(20);
  far.now[1] = {"X"};
  far.now[18] = {"Y"};
  EXPECT_EQ(far.Diff(1), "--- A\n+++ B\n@@ -1,3 +1,3 @@\n l1\n-l2\n+X\n l3\n"
                         "@@ -18,3 +18,3 @@\n l18\n-l19\n+Y\n l20\n");
  Map near = Numbered(8);
  near.now[1] = {"X"};
  near.now[4] = {"Y"};  // two unchanged lines between: within twice the context
  EXPECT_EQ(near.Diff(1), "--- A\n+++ B\n@@ -1,6 +1,6 @@\n l1\n-l2\n+X\n l3\n l4\n-l5\n+Y\n l6\n");
}

TEST(UnifiedDiff, ARunOfChangesShowsItsRemovalsFirstAndEmptySidesNameTheLineBefore) {
  Map map = Numbered(3);
  map.now[0] = {"a"};
  map.now[1] = {};
  EXPECT_EQ(map.Diff(0), "--- A\n+++ B\n@@ -1,2 +1 @@\n-l1\n-l2\n+a\n");
  Map removed = Numbered(3);
  removed.now[2] = {};
  EXPECT_EQ(removed.Diff(0), "--- A\n+++ B\n@@ -3 +2,0 @@\n-l3\n");
}

TEST(UnifiedDiff, LinesKeepTheirCrLfAndALineEndIsAChange) {
  Map map = Numbered(3);
  map.now[1] = {"X"};
  EXPECT_EQ(map.Diff(0, "\r\n"), "--- A\n+++ B\n@@ -2 +2 @@\n-l2\r\n+X\r\n");
  // The same line with another line end differs.
  EXPECT_EQ(UnifiedDiff("A", "B", "a\nb\r\n", "a\r\nb\r\n", {{2, 3}}),
            "--- A\n+++ B\n@@ -1,2 +1,2 @@\n-a\n+a\r\n b\r\n");
}

TEST(UnifiedDiff, ALastLineWithoutItsEndIsMarked) {
  // Old text without its last line end; a Ctrl-Z tail removed; both sides
  // without it and alike: the marker stands after the context line.
  EXPECT_EQ(UnifiedDiff("A", "B", "a\r\nb", "a\r\nb\r\n", {{3, 3}}),
            "--- A\n+++ B\n@@ -1,2 +1,2 @@\n a\r\n-b\n\\ No newline at end of file\n+b\r\n");
  EXPECT_EQ(UnifiedDiff("A", "B", "a\r\n\x1A", "a\r\n", {{3, 3}}),
            "--- A\n+++ B\n@@ -1,2 +1 @@\n a\r\n-\x1A\n\\ No newline at end of file\n");
  EXPECT_EQ(UnifiedDiff("A", "B", "x\na", "y\na", {{2, 2}}),
            "--- A\n+++ B\n@@ -1,2 +1,2 @@\n-x\n+y\n a\n\\ No newline at end of file\n");
}

TEST(UnifiedDiff, PartsThatEndInsideALineAreJoinedUntilBothSidesStartALine) {
  // Two parts cut at a lone CR: patch sees one old line, which became two.
  EXPECT_EQ(UnifiedDiff("A", "B", "a\rb\r\nc\r\n", "a\r\nb\r\nc\r\n", {{2, 3}, {5, 6}, {8, 9}}),
            "--- A\n+++ B\n@@ -1,2 +1,3 @@\n-a\rb\r\n+a\r\n+b\r\n c\r\n");
  // A part whose end in the old text is inside a line, and a tail after
  // the last piece that the last one does not reach.
  EXPECT_EQ(UnifiedDiff("A", "B", "a\x1A\r\n", "a\r\nz\r\n", {{1, 3}}),
            "--- A\n+++ B\n@@ -1 +1,2 @@\n-a\x1A\r\n+a\r\n+z\r\n");
}

}  // namespace
}  // namespace verto::testing
