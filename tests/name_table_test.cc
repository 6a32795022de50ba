// NameHash, TableSizeFor and the NameTable's AddName and FindName.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <algorithm>
#include <future>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "core/name_table.h"

namespace verto::testing {
namespace {

// Trial division up to and including the square root: for 49 the divisor 7 must still be tried,
// since 7 * 7 <= 49, or 49 would pass as prime. 2 and 3 skip the loop and count as prime.
bool IsPrime(int n) {
  if (n < 2) return false;
  for (int d = 2; d * d <= n; ++d) {
    if (n % d == 0) return false;
  }
  return true;
}

// Names N0, N1, ... in upper case.
std::vector<std::string> Names(int count, const std::string& prefix = "N") {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

// Every stored name is found where it is stored, position 0 stays free, and
// every link leads to a filled position inside the table.
void ExpectConsistent(const NameTable& table, const std::vector<std::string>& names) {
  // The two vectors have one entry more than the size, as positions run from 1 to size. These
  // checks are fatal because the loops below index by table.size. A fatal check ends this helper
  // only, not the test that called it.
  ASSERT_EQ(table.keys.size(), static_cast<size_t>(table.size) + 1);
  ASSERT_EQ(table.links.size(), static_cast<size_t>(table.size) + 1);
  EXPECT_EQ(table.keys[0], "") << "position 0 is never filled";
  EXPECT_EQ(table.links[0], 0);
  int stored = 0;
  for (int i = 1; i <= table.size; ++i) {
    if (!table.keys[static_cast<size_t>(i)].empty()) ++stored;
    int link = table.links[static_cast<size_t>(i)];
    EXPECT_GE(link, 0);
    EXPECT_LE(link, table.size);
    if (link != 0) {
      EXPECT_NE(table.keys[static_cast<size_t>(link)], "") << "link " << i << " -> " << link;
    }
  }
  EXPECT_EQ(stored, table.count);
  // The set drops repeats, so callers may pass a name twice. A name stored at two positions would
  // raise `stored` above the number of different names and fail here, though each lookup still
  // succeeds.
  EXPECT_EQ(stored, static_cast<int>(std::set<std::string>(names.begin(), names.end()).size()));
  for (const std::string& name : names) {
    int at = FindName(name, table);
    ASSERT_GT(at, 0) << name << " not found";
    EXPECT_EQ(table.keys[static_cast<size_t>(at)], name);
  }
}

// Runs `work` on its own thread; false when it has not finished within the
// limit (it is left running, on data it shares, and the test fails instead
// of hanging).
bool FinishesWithin(std::chrono::seconds limit, std::function<void()> work) {
  // The promise is shared by this function and the thread. After a timeout this function returns
  // and drops its share, and the thread can still set the value on a live promise. A future from
  // std::async would not do: its destructor waits for the thread, so the test would hang after
  // all.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([done, work = std::move(work)] {
    work();
    done->set_value();
  }).detach();
  // A ready future also means that everything `work` wrote is visible here, so the caller may read
  // the shared data after true but not after false.
  return finished.wait_for(limit) == std::future_status::ready;
}

// How 523 comes about for n = 400: 1.3 * 400 + 0.5 is just under 520.5, cut to 520 and made odd,
// 521. That is prime, but 521 % 4 is 1 and 521 is not above 2 * 400, so it is passed over; 523 % 4
// is 3 and it is taken.
TEST(TableSizeFor, GivesThePartsValues) {
  struct Case {
    int n, size;
  } cases[] = {
      {0, 7},    {1, 7},     {2, 7},     {3, 7},     {4, 7},      {5, 7},
      {15, 19},  // 1.3 as a single is a little below 1.3: 19.4999... + 0.5 gives 19, not 23
      {50, 67},  {100, 131}, {200, 263}, {260, 347}, {400, 523},  {1000, 1303},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    EXPECT_EQ(TableSizeFor(c.n), c.size);
  }
}

TEST(TableSizeFor, IsAlwaysAPrimeOfAtLeastSevenAndRoomForTheNames) {
  for (int n = 0; n <= 5000; ++n) {
    int p = TableSizeFor(n);
    ASSERT_TRUE(IsPrime(p)) << "n = " << n << " gives " << p;
    ASSERT_GE(p, 7) << "n = " << n;
    ASSERT_GT(p, n) << "n = " << n;
    // A prime that leaves 1 when divided by 4 is accepted only above twice the number of names.
    // For n = 9 the search below starts at 13, which leaves 1 and is not above 18; 15 is no prime,
    // 17 fails as 13 did, and 19 fits.
    ASSERT_TRUE(p % 4 == 3 || p > 2 * n) << "n = " << n << " gives " << p;
    // The first fitting odd number from about 1.3 n: nothing smaller fits.
    int s = static_cast<int>(static_cast<double>(1.3f) * n + 0.5);
    if (s % 2 == 0) ++s;
    for (int q = std::max(s, 3); q < p; q += 2) {
      ASSERT_FALSE(q >= 7 && IsPrime(q) && (q % 4 == 3 || q > 2 * n))
          << "n = " << n << ": " << q << " fits before " << p;
    }
  }
}

// The positions a lookup of a stored name visits, from its home position.
int LookupSteps(const std::string& name, const NameTable& table) {
  // `name` must be stored in the table. For a missing name the walk reaches link 0, and position 0
  // links to itself with an empty key, so the loop would not end. A name at its home position
  // counts as one step.
  int steps = 1;
  for (int i = NameHash(name, table.size); table.keys[static_cast<size_t>(i)] != name;
       i = table.links[static_cast<size_t>(i)]) {
    ++steps;
  }
  return steps;
}

TEST(NameHash, SpreadsNumberedNamesOverTheTable) {
  // Names that differ only in their digits, or by one letter, as generated
  // or declared programs have them: each set reaches most positions.
  struct Case {
    std::string prefix;
    int count, size;
  } cases[] = {{"S", 64000, 83203}, {"S", 1000, 1303}, {"ITEM", 20000, 26003}, {"A", 100, 131}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix + " x " + std::to_string(c.count));
    std::set<int> positions;
    for (const std::string& name : Names(c.count, c.prefix))
      positions.insert(NameHash(name, c.size));
    // Random positions would give 1 - e^-(n/p) of the table, 54% here.
    EXPECT_GT(positions.size(), static_cast<size_t>(c.count) * 6 / 10);
  }
  std::set<int> letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters.insert(NameHash(std::string(1, c) + "$", 131));
  EXPECT_GT(letters.size(), 20u);
}

TEST(AddName, ManyNumberedNamesKeepChainsShort) {
  // 160,000 names declared as strings in one program: every lookup stays a
  // few steps long, so the table costs time in proportion to the names.
  std::mt19937 random(5);
  NameTable table;
  const std::vector<std::string> names = Names(160000, "S");
  for (const std::string& name : names) AddName(name, table, random);
  // Checked first and fatally, since LookupSteps does not end for a name that was not stored.
  ASSERT_EQ(table.count, 160000);
  long steps = 0;
  int longest = 0;
  for (const std::string& name : names) {
    int n = LookupSteps(name, table);
    steps += n;
    longest = std::max(longest, n);
  }
  EXPECT_LT(static_cast<double>(steps) / static_cast<double>(names.size()), 3.0);
  EXPECT_LT(longest, 40);
}

TEST(NameHash, StaysInsideTheTable) {
  std::mt19937 random(3);
  for (int p : {7, 19, 131, 347, 523, 1303}) {
    for (int k = 0; k < 2000; ++k) {
      std::string name(1 + random() % 300, 'A');  // up to 300 bytes: h wraps many times
      // The bytes run from 1 to 255. Where char is signed, those above 127 are negative, and a
      // hash that adds them as they are could go below 1.
      for (char& c : name) c = static_cast<char>(1 + random() % 255);
      int h = NameHash(name, p);
      // 0 is not a valid home, as it marks "not found" and the end of a chain; p itself is valid,
      // because a table of size p has p + 1 entries.
      ASSERT_GE(h, 1);
      ASSERT_LE(h, p);
    }
  }
}

TEST(NameTable, StartsEmptyWithTheGivenSize) {
  NameTable table(19);
  EXPECT_EQ(table.size, 19);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.keys, std::vector<std::string>(20, ""));
  EXPECT_EQ(table.links, std::vector<int>(20, 0));
}

TEST(AddName, StoresAtTheHashedPositionWhenItIsFree) {
  std::mt19937 random(1);
  NameTable table(263);
  AddName("COUNT", table, random);
  const int home = NameHash("COUNT", 263);
  EXPECT_EQ(table.keys[static_cast<size_t>(home)], "COUNT");
  EXPECT_EQ(FindName("COUNT", table), home);
  EXPECT_EQ(table.count, 1);
}

TEST(FindName, KeepsLetterCase) {
  std::mt19937 random(1);
  NameTable table(131);
  AddName("COUNT", table, random);
  EXPECT_GT(FindName("COUNT", table), 0);
  EXPECT_EQ(FindName("count", table), 0);
  EXPECT_EQ(FindName("Count", table), 0);
  AddName("count", table, random);
  EXPECT_EQ(table.count, 2) << "another letter case is another name";
  EXPECT_NE(FindName("count", table), FindName("COUNT", table));
}

TEST(FindName, ComparesWholeNames) {
  std::mt19937 random(1);
  NameTable table(7);
  AddName("ABC", table, random);
  EXPECT_EQ(FindName("AB", table), 0);
  EXPECT_EQ(FindName("ABCD", table), 0);
  EXPECT_EQ(FindName("ABC ", table), 0);
  // Bytes are compared exactly, NUL and codes above 127 too.
  std::string odd("A\0\xE4", 3);
  // The length 3 in `odd` is needed: built from the literal alone, the string would end at the NUL
  // and be just "A". The lookup of "A" below would then succeed, as it would with a comparison
  // that stops at a NUL.
  AddName(odd, table, random);
  EXPECT_GT(FindName(odd, table), 0);
  EXPECT_EQ(FindName("A", table), 0);
  EXPECT_EQ(FindName(std::string("A\0\xC4", 3), table), 0);
}

TEST(AddName, TwiceLeavesOneEntry) {
  std::mt19937 random(1);
  NameTable table(19);
  AddName("MAX", table, random);
  int at = FindName("MAX", table);
  AddName("MAX", table, random);
  AddName("MAX", table, random);
  EXPECT_EQ(table.count, 1);
  EXPECT_EQ(FindName("MAX", table), at);
  int copies = 0;
  for (const std::string& key : table.keys) copies += key == "MAX";
  EXPECT_EQ(copies, 1);
}

TEST(AddName, TwiceInAChainLeavesOneEntry) {
  // Seven names filling a table of 7 collide, so some stand in chains;
  // adding every name again, in another order, changes nothing.
  std::mt19937 random(5);
  NameTable table(7);
  std::vector<std::string> names = Names(7);
  for (const auto& name : names) AddName(name, table, random);
  std::vector<std::string> keys = table.keys;
  std::vector<int> links = table.links;
  // The table is full here, so AddName has to find the name before it looks for a free position or
  // grows. Comparing the whole vectors afterwards would also show a changed size.
  for (auto it = names.rbegin(); it != names.rend(); ++it) AddName(*it, table, random);
  EXPECT_EQ(table.keys, keys);
  EXPECT_EQ(table.links, links);
  EXPECT_EQ(table.count, 7);
}

TEST(FindName, OfTheEmptyNameIsZeroInEveryTable) {
  std::mt19937 random(1);
  NameTable empty(7);
  // Free positions hold "" as their key, so a search by plain comparison would call the empty name
  // found at such a position.
  EXPECT_EQ(FindName("", empty), 0);
  NameTable full(7);
  for (const auto& name : Names(7)) AddName(name, full, random);
  ASSERT_EQ(full.count, full.size);
  EXPECT_EQ(FindName("", full), 0);
  NameTable unsized;
  EXPECT_EQ(FindName("", unsized), 0);
  EXPECT_EQ(FindName("A", unsized), 0);
}

TEST(AddName, OfTheEmptyNameAddsNothing) {
  std::mt19937 random(1);
  NameTable table(7);
  AddName("", table, random);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.keys, std::vector<std::string>(8, ""));
  EXPECT_EQ(table.links, std::vector<int>(8, 0));
}

TEST(AddName, NamesOfOneHomePositionFormAChainThroughFreePositions) {
  // Names that all hash to the same position of a table of 131.
  std::vector<std::string> same;
  int home = NameHash("A", 131);
  // About one name in 131 lands on `home`, so six take some 800 tries; the limit of 100,000 ends
  // the search if the hash never gives that position again.
  for (int i = 0; same.size() < 6 && i < 100000; ++i) {
    std::string name = "X" + std::to_string(i);
    if (NameHash(name, 131) == home) same.push_back(name);
  }
  ASSERT_EQ(same.size(), 6u);
  std::mt19937 random(11);
  NameTable table(131);
  AddName("A", table, random);
  for (const auto& name : same) AddName(name, table, random);
  // The chain from the home position visits every name once, in the order added.
  std::vector<std::string> chain;
  for (int i = home; i != 0; i = table.links[static_cast<size_t>(i)]) {
    chain.push_back(table.keys[static_cast<size_t>(i)]);
    // Seven is "A" plus the six others. The check stands inside the loop because a chain that
    // leads back into itself would not reach 0.
    ASSERT_LE(chain.size(), 7u) << "the chain loops";
  }
  std::vector<std::string> expected{"A"};
  expected.insert(expected.end(), same.begin(), same.end());
  EXPECT_EQ(chain, expected);
  same.push_back("A");
  ExpectConsistent(table, same);
}

TEST(AddName, SmallTableFilledCompletelyFindsEveryName) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    NameTable table(19);
    std::vector<std::string> names = Names(19, "V");
    for (const auto& name : names) AddName(name, table, random);
    EXPECT_EQ(table.size, 19) << "a table that just fits does not grow";
    ExpectConsistent(table, names);
    EXPECT_EQ(FindName("V19", table), 0);
    EXPECT_EQ(FindName("v0", table), 0);
  }
}

TEST(AddName, PositionsDependOnTheSeedButLookupsDoNot) {
  std::vector<std::string> names = Names(15, "K");
  std::mt19937 first_random(1), second_random(2);
  NameTable first(19), second(19);
  for (const auto& name : names) {
    AddName(name, first, first_random);
    AddName(name, second, second_random);
  }
  ExpectConsistent(first, names);
  ExpectConsistent(second, names);
  // The same seed gives the same table.
  std::mt19937 again_random(1);
  NameTable again(19);
  for (const auto& name : names) AddName(name, again, again_random);
  EXPECT_EQ(again.keys, first.keys);
  EXPECT_EQ(again.links, first.links);
}

TEST(AddName, FullFixedSizeTableGrowsInsteadOfLoopingForever) {
  // The generator and the table are shared with the thread: if it is still running after the
  // limit, they must outlive this test.
  auto random = std::make_shared<std::mt19937>(1);
  auto table = std::make_shared<NameTable>(7);
  std::vector<std::string> names = Names(7);
  for (const auto& name : names) AddName(name, *table, *random);
  ASSERT_EQ(table->count, 7);
  ASSERT_EQ(table->size, 7);
  // Would find no free position in a table that does not grow.
  ASSERT_TRUE(FinishesWithin(std::chrono::seconds(20),
                             [table, random] { AddName("ONE MORE", *table, *random); }))
      << "adding to a full table does not end";
  names.push_back("ONE MORE");
  EXPECT_GT(table->size, 7);
  EXPECT_TRUE(IsPrime(table->size));
  ExpectConsistent(*table, names);
  // A name present already does not make a full table grow.
  NameTable exact(7);
  for (int i = 0; i < 7; ++i) AddName(names[static_cast<size_t>(i)], exact, *random);
  AddName("N3", exact, *random);
  EXPECT_EQ(exact.size, 7);
  EXPECT_EQ(exact.count, 7);
}

TEST(AddName, NamesKeepBeingFoundWhileATableGrowsManyTimes) {
  std::mt19937 random(9);
  NameTable table(7);
  std::vector<std::string> names = Names(3000, "GROW");
  std::vector<std::string> added;
  int sizes = 0, last_size = table.size;
  for (const auto& name : names) {
    AddName(name, table, random);
    added.push_back(name);
    if (table.size != last_size) {
      ++sizes;
      last_size = table.size;
      ExpectConsistent(table, added);  // just after each growth
      // A fatal check in ExpectConsistent returns from that helper only; this one ends the test at
      // the first bad growth instead of repeating the failure at later ones.
      ASSERT_FALSE(::testing::Test::HasFailure());
    }
  }
  EXPECT_GE(sizes, 3);
  EXPECT_GE(table.size, 3000);
  ExpectConsistent(table, added);
  EXPECT_EQ(FindName("GROW3000", table), 0);
}

TEST(AddName, DeclaredNameTablesOfTheirFixedSizesTakeMoreNamesThanTheirSize) {
  // The declared-name tables have fixed sizes; past those, the run
  // goes on.
  for (int size : {347, 523, 1303}) {
    SCOPED_TRACE("size " + std::to_string(size));
    std::mt19937 random(static_cast<unsigned>(size));
    NameTable table(size);
    // Ten more than the size: in a table of 347 the 348th name finds no free position and forces
    // growth, unless the table grew earlier.
    std::vector<std::string> names = Names(size + 10, "S$");
    for (const auto& name : names) AddName(name, table, random);
    ExpectConsistent(table, names);
  }
}

TEST(AddName, UnsizedTableGetsASize) {
  std::mt19937 random(1);
  NameTable table;
  AddName("A", table, random);
  EXPECT_GE(table.size, 7);
  EXPECT_GT(FindName("A", table), 0);
}

TEST(NameTable, ResetEmptiesTheTable) {
  std::mt19937 random(1);
  NameTable table(7);
  for (const auto& name : Names(7)) AddName(name, table, random);
  table.Reset(11);
  EXPECT_EQ(table.size, 11);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.keys, std::vector<std::string>(12, ""));
  EXPECT_EQ(table.links, std::vector<int>(12, 0));
  EXPECT_EQ(FindName("N0", table), 0);
}

TEST(NameFilter, LetsItsNamesThroughAndTheirSuffixedForms) {
  NameFilter filter;
  for (const char* name : {"COUNT", "LEFT", "X", "AB", "BIN$"}) filter.Add(name);
  // The suffix is ignored on both sides: "COUNT" lets "COUNT%" through, and "BIN$" lets "BIN"
  // through.
  for (const char* name : {"COUNT", "COUNT%", "LEFT", "LEFT$", "X", "X&", "AB", "AB#", "BIN$", "BIN"}) {
    EXPECT_TRUE(filter.MayHold(name)) << name;
  }
  EXPECT_EQ(FilterBitOfKeyword("count"), FilterBit("COUNT")) << "a word before it is upper-cased";
  EXPECT_EQ(FilterBitOfKeyword("Left$"), FilterBit("LEFT"));
}

TEST(NameFilter, StampTellsEachContentFromTheOthers) {
  NameFilter filter;
  EXPECT_EQ(filter.stamp, 0u) << "empty from its start";
  // `second` of an insert is false when the stamp was seen before, so each such check asks for a
  // stamp not met so far.
  std::set<uint64_t> seen;
  filter.Add("COUNT");
  EXPECT_NE(filter.stamp, 0u);
  seen.insert(filter.stamp);
  const NameFilter copy = filter;
  EXPECT_EQ(copy.stamp, filter.stamp) << "a copy holds the same names";
  filter.Add("MAX");
  EXPECT_TRUE(seen.insert(filter.stamp).second);
  NameFilter other;
  // The content now equals that of `filter` after its first Add, yet the stamp must differ: equal
  // stamps mean equal content, but equal content need not mean equal stamps.
  other.Add("COUNT");
  EXPECT_TRUE(seen.insert(other.stamp).second) << "the same names added anew get a new stamp";
  other.AddAll(filter);
  EXPECT_TRUE(other.MayHold("MAX"));
  EXPECT_TRUE(seen.insert(other.stamp).second);
  other.Fill();
  EXPECT_TRUE(other.MayHold("ANYTHING"));
  EXPECT_TRUE(seen.insert(other.stamp).second);
  other.Clear();
  EXPECT_EQ(other.stamp, 0u);
  EXPECT_FALSE(other.MayHold("COUNT"));
  NameTable table(19);
  std::mt19937 random(1);
  AddName("COUNT", table, random);
  EXPECT_TRUE(seen.insert(table.filter.stamp).second) << "a table's filter changes with its names";
  table.Reset(19);
  EXPECT_EQ(table.filter.stamp, 0u);
}

}  // namespace
}  // namespace verto::testing
