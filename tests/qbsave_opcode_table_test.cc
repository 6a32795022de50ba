// The decoder's opcode table: generated from the project's copy of
// opcodes.tsv, which must equal the shared one; every row frames.
#include <gtest/gtest.h>

#include <string>

#include "qbsave/decoder.h"
#include "qbsave/opcode_table.h"
#include "support/binary_save_builder.h"
#include "support/e2e.h"

namespace verto::qbsave {
namespace {

using verto::testing::ReadFileBytes;

TEST(QbsaveOpcodeTable, HasOneRowPerLineOfTheProjectsTableInStepWithTheSharedOne) {
  std::string ours = ReadFileBytes(std::string(VERTO_SOURCE_DIR) + "/src/qbsave/opcodes.tsv");
  ASSERT_FALSE(ours.empty());
  size_t rows = 0;
  for (char c : ours) rows += c == '\n';
  EXPECT_EQ(OpcodeRows().size(), rows - 1);  // less the column names
  std::string shared = ReadFileBytes(std::string(VERTO_SOURCE_DIR) + "/../shared/binary-save/opcodes.tsv");
  if (shared.empty()) return;  // no shared table beside the project: nothing to compare
  EXPECT_EQ(ours, shared) << "src/qbsave/opcodes.tsv differs from the shared table: copy it again";
}

TEST(QbsaveOpcodeTable, VersionRowsSplitWhereTheVersionsDiffer) {
  const OpcodeRow* erase45 = FindOpcode(0x00AC, kOnly45);
  const OpcodeRow* erase71 = FindOpcode(0x00AC, kOnly71);
  ASSERT_NE(erase45, nullptr);
  ASSERT_NE(erase71, nullptr);
  EXPECT_EQ(erase45->operandCount, 1);
  EXPECT_EQ(erase71->operandCount, 0);
  EXPECT_EQ(FindOpcode(0x0195, kOnly45), nullptr);
  EXPECT_NE(FindOpcode(0x0195, kOnly71), nullptr);
  EXPECT_EQ(FindOpcode(0x03FF, kOnly71), nullptr);
}

// Each row's operands are read as the table says: after a row given zero
// words for its operands (and values for its pops), the next line decodes.
TEST(QbsaveOpcodeTable, EveryRowFramesItsOperands) {
  for (const OpcodeRow& row : OpcodeRows()) {
    if (row.kind == OpKind::kLineHeader || row.opcode == 0x0008 || row.opcode == 0x0009) continue;
    bool qbx71 = row.versions == kOnly71;
    testing::BinarySaveBuilder b(qbx71 ? BinarySaveVersion::kQBX71 : BinarySaveVersion::kQB45);
    testing::BinarySaveSection& s = b.Module();
    s.Line();
    size_t pops = row.popKind == PopKind::kFixed ? row.pops : row.popKind == PopKind::kCountPlus ? row.pops : 0;
    for (size_t i = 0; i < pops; ++i) s.Small(1);
    s.Op(row.opcode);
    for (unsigned f = 0; f < row.operandCount; ++f) {
      switch (row.operands[f]) {
        case Operand::kLong:
        case Operand::kSingle: s.Words({0, 0}); break;
        case Operand::kDouble:
        case Operand::kCurrency: s.Words({0, 0, 0, 0}); break;
        case Operand::kComment: s.Bytes(std::string(2, '\0')); break;
        case Operand::kSignature: s.Bytes(std::string(6, '\0')); break;
        case Operand::kDefFn: s.Words({0, 0, 0}); break;
        case Operand::kInputHead: s.Words({0, 0}); break;
        default: s.Word(0); break;
      }
    }
    s.Line().Op(0x004E);
    BinarySaveText text = DecodeBinarySave(b.Build());
    EXPECT_TRUE(text.ok) << std::hex << row.opcode << ": " << text.error;
    ASSERT_FALSE(text.lines.empty()) << std::hex << row.opcode;
    EXPECT_EQ(text.lines.back(), "END") << std::hex << row.opcode;
  }
}

// Every row of a short-path shape renders its template with operand k in
// place of $k: pushed operands 1, 2, ... come out where the template puts
// them, which checks the pieces and the shape the generator chose.
TEST(QbsaveOpcodeTable, ShortPathRowsRenderTheirTemplates) {
  size_t checked = 0;
  for (const OpcodeRow& row : OpcodeRows()) {
    if (row.shape != Shape::kArgs && row.shape != Shape::kArgsText && row.shape != Shape::kIfText &&
        row.shape != Shape::kPrintText) {
      continue;
    }
    bool qbx71 = row.versions == kOnly71;
    testing::BinarySaveBuilder b(qbx71 ? BinarySaveVersion::kQBX71 : BinarySaveVersion::kQB45);
    testing::BinarySaveSection& s = b.Module();
    s.Line();
    for (unsigned i = 1; i <= row.pops; ++i) s.Small(i);
    s.Op(row.opcode);
    for (unsigned f = 0; f < row.operandCount; ++f) s.Word(0);
    std::string expected;
    if (row.shape == Shape::kArgs || row.rule == Rule::kPi || row.rule == Rule::kPe) expected = "PRINT ";
    for (char c : row.text) {
      auto k = static_cast<unsigned char>(c);
      if (k >= kArg1 && k < kArg1 + 9) {
        if (k - kArg1 < row.pops) expected += std::to_string(k - kArg1 + 1);
      } else {
        expected += c;
      }
    }
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    if (row.shape == Shape::kArgs) s.Op(0x0096);
    BinarySaveText text = DecodeBinarySave(b.Build());
    ASSERT_TRUE(text.ok) << std::hex << row.opcode << ": " << text.error;
    ASSERT_FALSE(text.lines.empty()) << std::hex << row.opcode;
    EXPECT_EQ(text.lines[0], expected) << std::hex << row.opcode;
    ++checked;
  }
  EXPECT_GT(checked, 100u);
}

}  // namespace
}  // namespace verto::qbsave
