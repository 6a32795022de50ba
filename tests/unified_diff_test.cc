// The unified diff built from the map of what each source line became.
#include "run/unified_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verto::testing {
namespace {

using Lines = std::vector<std::string>;

// Pieces of one old line each, becoming the given new lines.
struct Map {
  std::vector<Lines> old;
  std::vector<Lines> now;
  std::string Diff(int context = 3) const {
    std::vector<DiffPiece> pieces;
    for (size_t i = 0; i < old.size(); ++i) pieces.push_back({&old[i], now[i].data(), now[i].size()});
    return UnifiedDiff("A", "B", pieces, context);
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

}  // namespace
}  // namespace verto::testing
