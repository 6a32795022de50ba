// The generated rows and an index by opcode for each version.
#include "qbsave/opcode_table.h"

#include <array>

namespace verto::qbsave {
namespace {

constexpr OpcodeRow kRows[] = {VERTO_QBSAVE_ROWS};

constexpr size_t kOpcodeSpace = 1024;
using Lookup = std::array<const OpcodeRow*, kOpcodeSpace>;

constexpr Lookup BuildLookup(VersionMask version) {
  Lookup lookup{};
  for (auto& slot : lookup) slot = nullptr;
  for (const OpcodeRow& row : kRows) {
    if ((row.versions & version) != 0) lookup[row.opcode & 0x3FF] = &row;
  }
  return lookup;
}

constexpr Lookup kLookup45 = BuildLookup(kOnly45);
constexpr Lookup kLookup71 = BuildLookup(kOnly71);

}  // namespace

std::span<const OpcodeRow> OpcodeRows() { return kRows; }

const OpcodeRow* const* OpcodeLookup(VersionMask version) {
  return version == kOnly71 ? kLookup71.data() : kLookup45.data();
}

const OpcodeRow* FindOpcode(uint16_t opcode, VersionMask version) { return OpcodeLookup(version)[opcode & 0x3FF]; }

}  // namespace verto::qbsave
