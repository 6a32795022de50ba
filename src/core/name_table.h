// The fixed-size hash table of names that every name lookup uses.
#ifndef VERTO_CORE_NAME_TABLE_H_
#define VERTO_CORE_NAME_TABLE_H_

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace verto {

// Filter bits are numbers of this many bits.
inline constexpr unsigned kFilterBitWidth = 14;

// The two characters at `at` as one number, the first in the low byte:
// read as one 16-bit number where the machine stores them so.
inline uint64_t CharPairOf(const char* at) {
  if constexpr (std::endian::native == std::endian::little) {
    uint16_t pair;
    std::memcpy(&pair, at, sizeof pair);
    return pair;
  } else {
    return uint64_t{static_cast<unsigned char>(at[0])} |
           uint64_t{static_cast<unsigned char>(at[1])} << 8;
  }
}

// The filter bit of a non-empty name: 0 to 2^kFilterBitWidth - 1, from its
// length and its first, second, second-last and last characters, once its
// type suffix ("%!#&$") is taken off (but for its first character), with a
// to z the same as A to Z: a name and its suffixed forms share the bit, so
// that one bit answers for the lookups of both, and a word has it before
// it is upper-cased.
inline unsigned FilterBit(std::string_view name) {
  const char* data = name.data();
  size_t n = name.size();
  // The last character asked first: most names end in no suffix.
  while (IsSuffixChar(data[n - 1]) && n > 1) --n;
  // Bit 5 off: a to z as A to Z (and some other characters share a code,
  // which only a filter bit does). A name of one or two characters counts
  // them twice: any fixed choice serves. Most words are asked this, so
  // the one-character name is a branch of its own and the others read
  // their four characters with no choice among them, as two pairs.
  uint64_t chars;
  if (n > 1) [[likely]] {
    chars = CharPairOf(data) | CharPairOf(data + n - 2) << 16;
  } else {
    chars = uint64_t{static_cast<unsigned char>(data[0])} * 0x01010101u;
  }
  const uint64_t key = (chars & 0xDFDFDFDFu) | uint64_t{n} << 32;
  return static_cast<unsigned>((key * 0x9E3779B97F4A7C15u) >> (64 - kFilterBitWidth));
}
// The same for a word in any letter case, before its keyword form is made.
inline unsigned FilterBitOfKeyword(std::string_view name) { return FilterBit(name); }

// A number no filter content had before (see NameFilter::stamp).
uint64_t NewFilterStamp();

// One bit for each name of a set: a name whose bit is clear is not in the
// set, so that most lookups of absent names stop before a search.
struct NameFilter {
  // Changed only through the members below, which keep `stamp`.
  std::array<uint64_t, (size_t{1} << kFilterBitWidth) / 64> bits{};
  // Tells this content of the filter from every other one, so that a
  // filter made from others can tell whether they changed since: 0 while
  // the filter is empty from its start or a Clear, a new number after
  // each change. A copy has the stamp of the filter it copies.
  uint64_t stamp = 0;

  void Add(std::string_view name) {
    if (name.empty()) return;
    const unsigned bit = FilterBit(name);
    bits[bit >> 6] |= uint64_t{1} << (bit & 63);
    stamp = NewFilterStamp();
  }
  // Adds every bit of `other`.
  void AddAll(const NameFilter& other) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] |= other.bits[i];
    stamp = NewFilterStamp();
  }
  // Sets every bit: the filter lets every name through.
  void Fill() {
    bits.fill(~uint64_t{0});
    stamp = NewFilterStamp();
  }
  // False when the set certainly holds no name with this filter bit.
  bool HasBit(unsigned bit) const { return (bits[bit >> 6] >> (bit & 63) & 1) != 0; }
  // False when the set certainly does not hold the (non-empty) name.
  bool MayHold(std::string_view name) const { return HasBit(FilterBit(name)); }
  void Clear() {
    bits.fill(0);
    stamp = 0;
  }
};

// Positions 1 to size hold names ("" is free); position 0 is never filled.
// links[i] is the next position of the chain through i, 0 at its end.
struct NameTable {
  std::vector<std::string> keys;
  std::vector<int> links;
  int size = 0;
  int count = 0;  // names stored
  NameFilter filter;  // of the stored names

  NameTable() = default;
  explicit NameTable(int table_size) { Reset(table_size); }
  // Empties the table and gives it `table_size` positions.
  void Reset(int table_size);
};

// The table size for n names: a prime of the form 4k+3 close above 1.3 n.
int TableSizeFor(int n);

// The home position (1 to p) of a non-empty name in a table of size p:
// names that differ anywhere spread over the whole table.
int NameHash(std::string_view name, int p);

// Adds a name unless it is empty or present already; chains grow through
// free positions drawn at random. A full table grows to hold the name.
void AddName(const std::string& name, NameTable& table, std::mt19937& random);

// The position of a name that passed the filter; 0 when absent.
int FindFilteredName(std::string_view name, const NameTable& table);

// The position of the name in the table; 0 when absent or when name is "".
inline int FindName(std::string_view name, const NameTable& table) {
  if (name.empty() || table.size == 0) return 0;
  if (!table.filter.MayHold(name)) return 0;
  return FindFilteredName(name, table);
}

}  // namespace verto

#endif  // VERTO_CORE_NAME_TABLE_H_
