// The variables a program declares as register records.
#ifndef VERTO_CORE_REGISTER_VARIABLES_H_
#define VERTO_CORE_REGISTER_VARIABLES_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace verto {

// Their names in keyword form, in the order they were declared, and for
// each first character the lengths of the names that begin with it: most
// names of a statement begin with another character, or are of another
// length, and are told apart without a search.
class RegisterVariables {
 public:
  // Adds a name unless it is there already.
  void Add(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) return;
    names_.push_back(name);
    if (!name.empty()) lengths_[Index(name[0])] |= LengthBit(name.size());
  }
  bool empty() const { return names_.empty(); }
  const std::vector<std::string>& names() const { return names_; }
  // True when a non-empty name is one of the variables.
  bool Holds(std::string_view name) const {
    if (!MayBe(name[0], name.size())) return false;
    for (const std::string& held : names_) {
      if (held.size() == name.size() && held[0] == name[0] && held == name) return true;
    }
    return false;
  }
  // False when no variable begins with the character.
  bool MayBegin(char c) const { return lengths_[Index(c)] != 0; }
  // False when no variable of `length` characters begins with `c`.
  bool MayBe(char c, size_t length) const { return (lengths_[Index(c)] & LengthBit(length)) != 0; }
  // False when a non-empty word, in any letter case and up to its first
  // "." (where a record's field follows), cannot be one of the variables.
  bool MayName(std::string_view word) const {
    const char initial = UpperChar(word[0]);
    if (!MayBegin(initial)) return false;
    size_t length = 1;
    while (length < word.size() && word[length] != '.') ++length;
    return MayBe(initial, length);
  }

 private:
  static size_t Index(char c) { return static_cast<unsigned char>(c); }
  // Bit n for a length of n below 31, bit 31 for any longer one.
  static uint32_t LengthBit(size_t length) { return uint32_t{1} << std::min<size_t>(length, 31); }

  std::vector<std::string> names_;
  std::array<uint32_t, 256> lengths_{};
};

}  // namespace verto

#endif  // VERTO_CORE_REGISTER_VARIABLES_H_
