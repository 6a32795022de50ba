// Type codes: 1 INTEGER, 2 LONG, 3 SINGLE, 4 DOUBLE, then 5 STRING in 4.5,
// or 5 CURRENCY and 6 STRING in 7.1.
#include "qbsave/type_names.h"

#include <iterator>

namespace verto::qbsave {

namespace {

// A type code's suffix, name and DEFtype keyword.
struct TypeRow {
  const char* suffix;
  const char* name;
  const char* defKeyword;
};

constexpr TypeRow k45[] = {{"", "ANY", nullptr},          {"%", "INTEGER", "DEFINT"}, {"&", "LONG", "DEFLNG"},
                           {"!", "SINGLE", "DEFSNG"},     {"#", "DOUBLE", "DEFDBL"},  {"$", "STRING", "DEFSTR"}};
constexpr TypeRow k71[] = {{"", "ANY", nullptr},          {"%", "INTEGER", "DEFINT"}, {"&", "LONG", "DEFLNG"},
                           {"!", "SINGLE", "DEFSNG"},     {"#", "DOUBLE", "DEFDBL"},  {"@", "CURRENCY", "DEFCUR"},
                           {"$", "STRING", "DEFSTR"}};

// The row of a type code in a version, or nullptr when it is no type.
const TypeRow* Row(unsigned code, bool qbx71) {
  if (qbx71) return code < std::size(k71) ? &k71[code] : nullptr;
  return code < std::size(k45) ? &k45[code] : nullptr;
}

// The DEFtype keyword of a type code, or "" when it has none.
std::string DefTypeKeyword(unsigned code, bool qbx71) {
  const TypeRow* row = Row(code, qbx71);
  return row != nullptr && row->defKeyword != nullptr ? row->defKeyword : "";
}

}  // namespace

const char* TypeSuffix(unsigned code, bool qbx71) {
  const TypeRow* row = Row(code, qbx71);
  return row != nullptr ? row->suffix : nullptr;
}

const char* BuiltInTypeName(unsigned code, bool qbx71) {
  const TypeRow* row = Row(code, qbx71);
  return row != nullptr ? row->name : nullptr;
}

LetterTypes DefaultLetterTypes() {
  LetterTypes types;
  types.fill(3);
  return types;
}

void ApplyDefType(LetterTypes& types, uint32_t mask) {
  for (unsigned letter = 0; letter < 26; ++letter) {
    if ((mask >> (31 - letter)) & 1) types[letter] = static_cast<uint8_t>(mask & 0x3F);
  }
}

std::string DefTypeStatement(uint32_t mask, bool qbx71) {
  std::string keyword = DefTypeKeyword(mask & 0x3F, qbx71);
  if (keyword.empty()) return "";
  std::string ranges;
  unsigned letter = 0;
  while (letter < 26) {
    if (((mask >> (31 - letter)) & 1) == 0) {
      ++letter;
      continue;
    }
    unsigned last = letter;
    while (last + 1 < 26 && ((mask >> (31 - (last + 1))) & 1)) ++last;
    if (!ranges.empty()) ranges += ", ";
    ranges += static_cast<char>('A' + letter);
    if (last > letter) {
      ranges += '-';
      ranges += static_cast<char>('A' + last);
    }
    letter = last + 1;
  }
  return keyword + " " + ranges;
}

}  // namespace verto::qbsave
