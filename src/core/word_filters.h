// The word test's filters, kept in the conversion state from line to line.
#ifndef VERTO_CORE_WORD_FILTERS_H_
#define VERTO_CORE_WORD_FILTERS_H_

#include <array>
#include <cstdint>

#include "core/name_table.h"

namespace verto {

// The filters the word test asks, for one state of the conversion.
struct WordTestFilters {
  // Lets through every word that any of the filters below lets through, or
  // any table the expression pass looks names up in (NameTablesMayHold).
  NameFilter words;
  const NameFilter* keywords = nullptr;  // KeywordsActedOn()
  const NameFilter* renamed = nullptr;   // NamesRenamedAlways()
  const NameFilter* graphics = nullptr;  // GraphicsWords(); null while the stage does not rewrite
  const NameFilter* noted = nullptr;     // NotedWordFilter()
};

// What the filters are made from: the modes of the conversion they depend
// on, and the stamps of the name tables' filters.
struct WordTestState {
  // Bit 0: in screen 13 with /SCREEN13; bit 1: while the graphics stage
  // rewrites.
  unsigned modes = 0;
  uint64_t pbOnly = 0;
  uint64_t pbOnlyFunctions = 0;
  uint64_t screen13Names = 0;

  // The bits in which the tables' stamps differ: none when the tables'
  // filters are the same.
  uint64_t TableDifference(const WordTestState& other) const {
    return (pbOnly ^ other.pbOnly) | (pbOnlyFunctions ^ other.pbOnlyFunctions) |
           (screen13Names ^ other.screen13Names);
  }
  bool SameTables(const WordTestState& other) const { return TableDifference(other) == 0; }
  // Compared as a whole, with one branch.
  bool operator==(const WordTestState& other) const {
    return ((modes ^ other.modes) | TableDifference(other)) == 0;
  }
};

// The filters for one combination of the modes they depend on, and the
// state they were made for.
struct WordTestCacheEntry {
  bool made = false;
  WordTestState state;
  WordTestFilters filters;
};

// One entry for each combination of the modes, so that a program that
// changes its screen mode often makes each only once, and which one was
// asked for last (an index, so that a copy of the state stays whole).
struct WordTestCache {
  std::array<WordTestCacheEntry, 4> entries;
  int last = -1;
};

}  // namespace verto

#endif  // VERTO_CORE_WORD_FILTERS_H_
