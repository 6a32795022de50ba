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

// The fields of the conversion state the filters depend on, and the stamps
// of the name tables' filters they were made from.
struct WordTestState {
  int screenMode = 0;
  bool screen13Option = false;
  bool qbGraphics = false;
  uint64_t pbOnly = 0;
  uint64_t pbOnlyFunctions = 0;
  uint64_t screen13Names = 0;

  // True when the tables' filters are the same.
  bool SameTables(const WordTestState& other) const {
    return ((pbOnly ^ other.pbOnly) | (pbOnlyFunctions ^ other.pbOnlyFunctions) |
            (screen13Names ^ other.screen13Names)) == 0;
  }
  // Compared as a whole, with one branch.
  bool operator==(const WordTestState& other) const {
    const unsigned fields = static_cast<unsigned>(screenMode ^ other.screenMode) |
                            static_cast<unsigned>(screen13Option ^ other.screen13Option) |
                            static_cast<unsigned>(qbGraphics ^ other.qbGraphics);
    return fields == 0 && SameTables(other);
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
