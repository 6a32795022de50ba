// Type codes: 1 INTEGER, 2 LONG, 3 SINGLE, 4 DOUBLE, then 5 STRING in 4.5,
// or 5 CURRENCY and 6 STRING in 7.1.
#include "qbsave/type_names.h"

namespace verto::qbsave {

const char* TypeSuffix(unsigned code, bool qbx71) {
  static const char* const k45[] = {"", "%", "&", "!", "#", "$"};
  static const char* const k71[] = {"", "%", "&", "!", "#", "@", "$"};
  if (qbx71) return code < 7 ? k71[code] : nullptr;
  return code < 6 ? k45[code] : nullptr;
}

const char* BuiltInTypeName(unsigned code, bool qbx71) {
  static const char* const k45[] = {"ANY", "INTEGER", "LONG", "SINGLE", "DOUBLE", "STRING"};
  static const char* const k71[] = {"ANY", "INTEGER", "LONG", "SINGLE", "DOUBLE", "CURRENCY", "STRING"};
  if (qbx71) return code < 7 ? k71[code] : nullptr;
  return code < 6 ? k45[code] : nullptr;
}

std::string DefTypeKeyword(unsigned code, bool qbx71) {
  static const char* const k45[] = {nullptr, "DEFINT", "DEFLNG", "DEFSNG", "DEFDBL", "DEFSTR"};
  static const char* const k71[] = {nullptr, "DEFINT", "DEFLNG", "DEFSNG", "DEFDBL", "DEFCUR", "DEFSTR"};
  const char* word = qbx71 ? (code < 7 ? k71[code] : nullptr) : (code < 6 ? k45[code] : nullptr);
  return word ? word : "";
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
