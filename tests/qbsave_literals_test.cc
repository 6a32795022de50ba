// Number literals as the QuickBASIC editor prints them, and run-length text.
#include <gtest/gtest.h>

#include <cstring>

#include "qbsave/literals.h"

namespace verto::qbsave {
namespace {

TEST(QbsaveLiterals, FloatsPrintTheShortestDigitsInTheEditorsForms) {
  struct Case {
    double value;
    bool isDouble;
    const char* text;
  };
  const Case cases[] = {
      // Positional, with no leading zero.
      {0.5, false, ".5"},
      {0.05, false, ".05"},
      {57.2958, false, "57.2958"},
      {-2.5, false, "-2.5"},
      {3.14159265358979, true, "3.14159265358979"},
      // A single without a point gets `!`.
      {100.0, false, "100!"},
      {0.0, false, "0!"},
      {1234567.0, false, "1234567!"},
      // A double of at most 7 digits gets `#`.
      {146097.0, true, "146097#"},
      {1461.0, true, "1461#"},
      {153.0, true, "153#"},
      {0.25, true, ".25#"},
      // Wider than 7 (single) or 16 (double) digits: the exponent form.
      {12345678.0, false, "1.2345678E+07"},
      {1e-10, false, "1E-10"},
      {6.672e-11, false, "6.672E-11"},
      {1e30, true, "1D+30"},
      {0.0000001, false, ".0000001"},
      {0.00000001, false, "1E-08"},
      {0.000001, false, ".000001"},
      {1e16, true, "1D+16"},
      {1234567890123456.0, true, "1234567890123456"},
  };
  for (const Case& c : cases) {
    std::string text = c.isDouble ? DoubleLiteral(c.value) : SingleLiteral(static_cast<float>(c.value));
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST(QbsaveLiterals, IntegerFormsCarryASuffixOnlyWhereTheTextWouldReadAsAnotherType) {
  // A LONG literal gets `&` only when it would fit an INTEGER.
  EXPECT_EQ(LongLiteral(100), "100&");
  EXPECT_EQ(LongLiteral(-32768), "-32768&");
  EXPECT_EQ(LongLiteral(32767), "32767&");
  EXPECT_EQ(LongLiteral(32768), "32768");
  EXPECT_EQ(LongLiteral(-40000), "-40000");
  EXPECT_EQ(LongLiteral(2147483647), "2147483647");
  EXPECT_EQ(HexLiteral(0x1A00), "&H1A00");
  EXPECT_EQ(HexLiteral(0), "&H0");
  EXPECT_EQ(HexLongLiteral(0xFF), "&HFF&");
  EXPECT_EQ(HexLongLiteral(0x10000), "&H10000");
  EXPECT_EQ(OctalLiteral(8), "&O10");
  EXPECT_EQ(OctalLongLiteral(0777777), "&O777777");
  EXPECT_EQ(OctalLongLiteral(7), "&O7&");
  EXPECT_EQ(CurrencyLiteral(12345), "1.2345@");
  EXPECT_EQ(CurrencyLiteral(-50000), "-5@");
  EXPECT_EQ(CurrencyLiteral(25000), "2.5@");
}

TEST(QbsaveLiterals, RunLengthTextExpandsEachTripleAndKeepsACutOneAsStored) {
  EXPECT_EQ(ExpandRunLength("a\x0D\x05 b"), "a     b");
  EXPECT_EQ(ExpandRunLength("\x0D\x03=\x0D\x02-"), "===--");
  EXPECT_EQ(ExpandRunLength(std::string("x\x0D\x00y", 4)), "x");
  // A 0D with fewer than two bytes after it is text.
  EXPECT_EQ(ExpandRunLength("ab\x0D"), "ab\x0D");
  EXPECT_EQ(ExpandRunLength("ab\x0D\x02"), "ab\x0D\x02");
  EXPECT_EQ(HexWord(0xAC), "00AC");
  EXPECT_EQ(HexWord(0x12345), "12345");
}

}  // namespace
}  // namespace verto::qbsave
