// The generated rows and an index by opcode for each version.
#include "qbsave/opcode_table.h"

#include <array>

namespace verto::qbsave {
namespace {

constexpr OpcodeRow kRows[] = {VERTO_QBSAVE_ROWS};

constexpr size_t kOpcodeSpace = 1024;
using Index = std::array<int16_t, kOpcodeSpace>;

constexpr Index BuildIndex(VersionMask version) {
  Index index{};
  for (auto& slot : index) slot = -1;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if ((kRows[i].versions & version) != 0) index[kRows[i].opcode & 0x3FF] = static_cast<int16_t>(i);
  }
  return index;
}

constexpr Index kIndex45 = BuildIndex(kOnly45);
constexpr Index kIndex71 = BuildIndex(kOnly71);

}  // namespace

std::span<const OpcodeRow> OpcodeRows() { return kRows; }

const OpcodeRow* FindOpcode(uint16_t opcode, VersionMask version) {
  const Index& index = version == kOnly71 ? kIndex71 : kIndex45;
  int16_t slot = index[opcode & 0x3FF];
  return slot < 0 ? nullptr : &kRows[slot];
}

}  // namespace verto::qbsave
