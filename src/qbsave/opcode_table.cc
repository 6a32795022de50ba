// The generated rows and an index by opcode for each version.
#include "qbsave/opcode_table.h"

#include <array>

namespace verto::qbsave {
namespace {

// Turns the generated rows into tables built at compile time, so that finding an opcode is one
// array index. Each version gets a table of row pointers, and from that a table of bytes that name
// the short path and its operand count. The accessors only pick the version's table, and a
// static_assert stops the build when a rule that depends on a short path has a row without one.
constexpr OpcodeRow kRows[] = {VERTO_QBSAVE_ROWS};

// Covers every value of the low 10 bits, so an index masked with 0x3FF is in range.
constexpr size_t kOpcodeSpace = 1024;
using Lookup = std::array<const OpcodeRow*, kOpcodeSpace>;

constexpr Lookup BuildLookup(VersionMask version) {
  Lookup lookup{};
  for (auto& slot : lookup) slot = nullptr;
  for (const OpcodeRow& row : kRows) {
    // A row of both versions lands in both tables. If two rows share an opcode and a version, the
    // later one wins.
    if ((row.versions & version) != 0) lookup[row.opcode & 0x3FF] = &row;
  }
  return lookup;
}

constexpr Lookup kLookup45 = BuildLookup(kOnly45);
constexpr Lookup kLookup71 = BuildLookup(kOnly71);

constexpr uint8_t FastKindOf(const OpcodeRow& row) {
  // Strings and comments read their length word there, and their bytes.
  if (row.operandCount == 1 && row.operands[0] == Operand::kBytes && row.rule == Rule::kString) {
    return static_cast<uint8_t>(kFastBytes | 1 << 4);
  }
  if (row.operandCount == 1 && row.operands[0] == Operand::kComment && row.rule == Rule::kComment) {
    return static_cast<uint8_t>(kFastBytes | 1 << 4);
  }
  // The end pair's words never take a short path: the loop looks for them.
  if (!row.wordsOnly || row.opcode == kEndPrefix || row.opcode == kEndWord) return kSlowPath;
  const bool nameInOneWord = row.operandCount == 1 && row.nameField == 0;
  uint8_t kind = kSlowPath;
  switch (row.shape) {
    case Shape::kVariable: kind = nameInOneWord ? uint8_t{kFastVariable} : uint8_t{kSlowPath}; break;
    case Shape::kDigits: kind = kFastDigits; break;
    case Shape::kArgs: kind = kFastArgs; break;
    case Shape::kInt: kind = row.operandCount >= 1 ? uint8_t{kFastInt} : uint8_t{kSlowPath}; break;
    case Shape::kMark: kind = kFastMark; break;
    case Shape::kArgsText:
    case Shape::kIfText:
    case Shape::kPrintText: kind = kFastText; break;
    case Shape::kAssign: kind = nameInOneWord ? uint8_t{kFastAssign} : uint8_t{kSlowPath}; break;
    default:
      if (row.rule == Rule::kLine && row.operandCount == 0) kind = kFastLine;
      if (row.rule == Rule::kColon && row.operandCount == 0) kind = kFastColon;
      if (row.rule == Rule::kNone && row.kind != OpKind::kLineHeader && row.popKind != PopKind::kAll) {
        kind = kFastRow;
        // Two statements of names and lists, common in every program.
        const bool named = row.kind == OpKind::kStatement && row.nameField < row.operandCount &&
                           row.countField < row.operandCount && row.popKind == PopKind::kCountPlus;
        if (named && row.pops == 0 && row.text == std::string_view("\x0f \x0a")) kind = kFastCall;
        if (named && row.pops == 1 && row.text == std::string_view("\x0f\x10(\x0b) = \x01")) kind = kFastStore;
        if (row.kind == OpKind::kStatement && row.pieceCount == 2 && row.pieces[0].token == 0 &&
            (row.pieces[1].token == kPositional || row.pieces[1].token == kAbsentList)) {
          kind = kFastList;
        }
      }
      if (row.rule == Rule::kNext && row.popKind == PopKind::kFixed && row.pops == 1) kind = kFastNext;
      break;
  }
  if (kind == kSlowPath) return kSlowPath;
  return static_cast<uint8_t>(kind | row.operandCount << 4);
}

using FastTable = std::array<uint8_t, kOpcodeSpace>;

constexpr FastTable BuildFastKinds(const Lookup& lookup) {
  FastTable fast{};
  for (size_t op = 0; op < kOpcodeSpace; ++op) {
    // Opcodes without a row keep 0, the same as kSlowPath, so this byte alone does not tell
    // whether an opcode exists.
    if (lookup[op] != nullptr) fast[op] = FastKindOf(*lookup[op]);
  }
  return fast;
}

constexpr FastTable kFast45 = BuildFastKinds(kLookup45);
constexpr FastTable kFast71 = BuildFastKinds(kLookup71);

// The rules the decoder's loop takes only by their short paths (the rules
// of the loop's family but the line headers and the end word) have nothing
// in Apply: every row of them must have a short path, as must an
// assignment and a separator without operands, whose short paths leave
// their rule only the CONST items and the separators with a column.
constexpr bool ShortPathsTakeTheirRules() {
  for (const OpcodeRow& row : kRows) {
    const bool loopRule = row.family == Family::kLoop && row.rule != Rule::kNone && row.kind != OpKind::kLineHeader &&
                          row.rule != Rule::kEnd;
    const bool needsOne =
        loopRule || row.rule == Rule::kAssign || (row.rule == Rule::kColon && row.operandCount == 0);
    if (needsOne && FastKindOf(row) == kSlowPath) return false;
  }
  return true;
}
static_assert(ShortPathsTakeTheirRules(), "a row of a rule the loop takes by its short path has none");

}  // namespace

std::span<const OpcodeRow> OpcodeRows() { return kRows; }

const OpcodeRow* const* OpcodeLookup(VersionMask version) {
  // Any mask other than kOnly71, kBothVersions included, selects the 4.5 table; FastKinds chooses
  // the same way, so the two tables agree.
  return version == kOnly71 ? kLookup71.data() : kLookup45.data();
}

const uint8_t* FastKinds(VersionMask version) { return version == kOnly71 ? kFast71.data() : kFast45.data(); }

// Bits above the low ten are dropped, so 0x040B finds the row of 0x000B.
const OpcodeRow* FindOpcode(uint16_t opcode, VersionMask version) { return OpcodeLookup(version)[opcode & 0x3FF]; }

}  // namespace verto::qbsave
