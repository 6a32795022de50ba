// The fixed-size hash table of names that every name lookup uses.
#ifndef VERTO_CORE_NAME_TABLE_H_
#define VERTO_CORE_NAME_TABLE_H_

#include <array>
#include <bitset>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace verto {

// Positions 1 to size hold names ("" is free); position 0 is never filled.
// links[i] is the next position of the chain through i, 0 at its end.
struct NameTable {
  std::vector<std::string> keys;
  std::vector<int> links;
  int size = 0;
  int count = 0;  // names stored
  // Which name lengths (below 64) the table holds for each first character,
  // and which last characters, so that most lookups of absent names stop
  // before hashing.
  std::array<uint64_t, 256> lengthsByFirst{};
  bool longNames = false;
  std::bitset<256> lastCharacters;

  NameTable() = default;
  explicit NameTable(int table_size) { Reset(table_size); }
  // Empties the table and gives it `table_size` positions.
  void Reset(int table_size);
};

// The table size for n names: a prime of the form 4k+3 close above 1.3 n.
int TableSizeFor(int n);

// The home position (1 to p) of a non-empty name in a table of size p.
int NameHash(std::string_view name, int p);

// Adds a name unless it is empty or present already; chains grow through
// free positions drawn at random. A full table grows to hold the name.
void AddName(const std::string& name, NameTable& table, std::mt19937& random);

// The position of the name in the table; 0 when absent or when name is "".
int FindName(std::string_view name, const NameTable& table);

}  // namespace verto

#endif  // VERTO_CORE_NAME_TABLE_H_
