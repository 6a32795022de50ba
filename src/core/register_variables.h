// The variables a program declares as register records.
#ifndef VERTO_CORE_REGISTER_VARIABLES_H_
#define VERTO_CORE_REGISTER_VARIABLES_H_

#include <algorithm>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace verto {

// Their names in keyword form, in the order they were declared, and the
// first characters of the names: most names of a statement begin with
// another character and are told apart without a search.
class RegisterVariables {
 public:
  // Adds a name unless it is there already.
  void Add(const std::string& name) {
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) return;
    names_.push_back(name);
    if (!name.empty()) initials_.set(static_cast<unsigned char>(name[0]));
  }
  bool empty() const { return names_.empty(); }
  const std::vector<std::string>& names() const { return names_; }
  // True when a non-empty name is one of the variables.
  bool Holds(std::string_view name) const {
    if (!initials_.test(static_cast<unsigned char>(name[0]))) return false;
    return std::find(names_.begin(), names_.end(), name) != names_.end();
  }
  // False when no variable begins with the character.
  bool MayBegin(char c) const { return initials_.test(static_cast<unsigned char>(c)); }

 private:
  std::vector<std::string> names_;
  std::bitset<256> initials_;
};

}  // namespace verto

#endif  // VERTO_CORE_REGISTER_VARIABLES_H_
