// The copies and comparisons of decoded lines, for the run and the tests.
#include "qbsave/decoded_lines.h"

#include <utility>

namespace verto {

std::string DecodedLines::TakeText() {
  starts_.clear();
  return std::exchange(text_, std::string());
}

std::vector<std::string> DecodedLines::Strings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::string_view line : *this) out.emplace_back(line);
  return out;
}

bool DecodedLines::operator==(const std::vector<std::string>& other) const {
  if (other.size() != size()) return false;
  for (size_t i = 0; i < size(); ++i) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}

}  // namespace verto
