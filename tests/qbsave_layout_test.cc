// The printed order of a decoded file: the module, then the procedures by
// name with a blank line after each, and the DEFtype lines QuickBASIC prints
// where a procedure's defaults differ from those printed before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qbsave/decoder.h"
#include "support/binary_save_builder.h"

namespace verto::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr uint16_t kSubFlag = 0x0100, kFunctionFlag = 0x0200;

// A SUB or FUNCTION head line (0076 / 0058) with no parameter list written.
void Head(BinarySaveSection& s, uint16_t opcode, uint16_t name, uint16_t flags) {
  s.Line().Op(opcode).Word(6).Words({name, flags, 0});
}

// A DEFtype record line: letters from `first` to `last`, one type code.
void DefType(BinarySaveSection& s, char first, char last, unsigned type) {
  uint32_t mask = type;
  for (char c = first; c <= last; ++c) mask |= 1u << (31 - (c - 'A'));
  s.Op(0x001B, {0xFFFF, static_cast<uint16_t>(mask & 0xFFFF), static_cast<uint16_t>(mask >> 16)});
}

Lines Decode(const BinarySaveBuilder& b) {
  BinarySaveText text = DecodeBinarySave(b.Build());
  EXPECT_TRUE(text.ok) << text.error;
  EXPECT_TRUE(text.undecodedLines.empty());
  return text.lines.Strings();
}

TEST(QbsaveLayout, ProceduresFollowTheModuleByNameEachWithOneBlankLineAfter) {
  BinarySaveBuilder b;
  uint16_t zeta = b.Name("Zeta"), alpha = b.Name("alpha"), beta = b.Name("Beta"), x = b.Name("x");
  b.Module().Line().Small(1).Op(0x000C, {x});
  BinarySaveSection& z = b.Procedure("Zeta");
  Head(z, 0x0076, zeta, kSubFlag);
  z.Line().Op(0x0051);
  BinarySaveSection& a = b.Procedure("alpha", 0xB8);
  a.Line().Comment(0, " above the SUB");
  a.Line().Op(0x0076).Word(12).Words({alpha, kSubFlag, 1, x, 0x0200, 1});
  a.Line().Op(0x0051).Line();
  BinarySaveSection& f = b.Procedure("Beta");
  Head(f, 0x0058, beta, kFunctionFlag);
  f.Line(2).Op(0x0055, {0});
  f.Line().Op(0x0051);
  EXPECT_EQ(Decode(b), (Lines{"x = 1", "", "' above the SUB", "SUB alpha (x%) STATIC", "END SUB", "",
                              "FUNCTION Beta", "  EXIT FUNCTION", "END FUNCTION", "", "SUB Zeta", "END SUB", ""}));

  // A module alone gets no blank line.
  BinarySaveBuilder alone;
  alone.Module().Line().Op(0x004E);
  EXPECT_EQ(Decode(alone), (Lines{"END"}));
}

TEST(QbsaveLayout, HiddenDefaultsDecideTheDefTypeLinesBeforeEachProcedure) {
  BinarySaveBuilder b;
  uint16_t p1 = b.Name("P1"), p2 = b.Name("P2"), p3 = b.Name("P3");
  BinarySaveSection& m = b.Module();
  m.Line();
  DefType(m, 'A', 'Z', 1);
  // P1 carries the module's defaults: nothing is printed before it.
  BinarySaveSection& s1 = b.Procedure("P1");
  s1.Line();
  DefType(s1, 'A', 'Z', 1);
  Head(s1, 0x0076, p1, kSubFlag);
  s1.Line().Op(0x0051);
  // P2 has no record: it needs the language default.
  BinarySaveSection& s2 = b.Procedure("P2");
  Head(s2, 0x0076, p2, kSubFlag);
  s2.Line().Op(0x0051);
  // P3 has the record again.
  BinarySaveSection& s3 = b.Procedure("P3");
  s3.Line();
  DefType(s3, 'A', 'Z', 1);
  Head(s3, 0x0076, p3, kSubFlag);
  s3.Line().Op(0x0051);
  EXPECT_EQ(Decode(b), (Lines{"DEFINT A-Z", "", "SUB P1", "END SUB", "", "DEFSNG A-Z", "SUB P2", "END SUB", "",
                              "DEFINT A-Z", "SUB P3", "END SUB", ""}));
}

TEST(QbsaveLayout, DefTypeMasksPrintLetterRangesPerVersion) {
  struct Case {
    BinarySaveVersion version;
    char first, last;
    unsigned type;
    const char* line;
  };
  const Case cases[] = {
      {BinarySaveVersion::kQB45, 'A', 'C', 1, "DEFINT A-C"},
      {BinarySaveVersion::kQB45, 'S', 'S', 5, "DEFSTR S"},
      {BinarySaveVersion::kQB45, 'L', 'M', 2, "DEFLNG L-M"},
      {BinarySaveVersion::kQB45, 'D', 'D', 4, "DEFDBL D"},
      {BinarySaveVersion::kQBX71, 'C', 'C', 5, "DEFCUR C"},
      {BinarySaveVersion::kQBX71, 'S', 'T', 6, "DEFSTR S-T"},
  };
  for (const Case& c : cases) {
    BinarySaveBuilder b(c.version);
    b.Module().Line();
    DefType(b.Module(), c.first, c.last, c.type);
    EXPECT_EQ(Decode(b), (Lines{c.line}));
  }
  // Letters apart, and one record after another on a line.
  BinarySaveBuilder b;
  b.Module().Line().Op(0x001B, {0xFFFF, 0x0101, 0xE000}).Op(0x0006);
  DefType(b.Module(), 'S', 'S', 5);
  EXPECT_EQ(Decode(b), (Lines{"DEFINT A-C, X: DEFSTR S"}));
}

}  // namespace
}  // namespace verto::testing
