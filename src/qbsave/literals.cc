// Number literals and run-length text.
#include "qbsave/literals.h"

#include <charconv>
#include <cstdlib>

namespace verto::qbsave {
namespace {

// Formats stored numbers as BASIC source text. One digit loop serves hex and octal, and one
// template serves both float widths; the public functions choose the base, width limit and type
// suffix. Floats go through Decimal first, so the choice between positional and exponent form
// works on digits and an exponent, not on the value.
std::string Digits(uint64_t value, unsigned base) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // The body runs before the test so that zero gives "0" and not an empty string.
  do {
    out.insert(out.begin(), kDigits[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

// The shortest round-trip digits of a finite value: its sign, the digit
// string without the point, and the decimal exponent of the first digit.
struct Decimal {
  bool negative = false;
  std::string digits;
  // For 123.5 the digits are "1235" and the exponent is 2.
  int exponent = 0;
};

template <typename Float>
Decimal ShortestDigits(Float value) {
  char buffer[64];
  // With no precision given, to_chars writes the shortest text that reads back as the same value.
  // It adds no terminating zero, so the length comes from result.ptr.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  Decimal d;
  if (!text.empty() && text[0] == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  for (char c : mantissa) {
    if (c != '.') d.digits.push_back(c);
  }
  if (e != std::string_view::npos) d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

template <typename Float>
std::string FloatLiteral(Float value, size_t maxWidth, char exponentLetter, bool isDouble) {
  if (value != value) return isDouble ? "NaN#" : "NaN!";  // not a number QB can store as text
  // Infinity minus itself is NaN, which differs from 0, while a finite value gives 0. The text is
  // a number beyond the type's range.
  if (value - value != 0) return isDouble ? "1D+309" : "1E+39";
  Decimal d = ShortestDigits(value);
  const std::string& digits = d.digits;
  int n = static_cast<int>(digits.size());
  int e = d.exponent;
  // Digits the positional form needs, without sign or point: 1500 (n 2, e 3) needs 4, and .00125
  // (n 3, e -3) needs 5.
  size_t width = e >= 0 ? static_cast<size_t>(std::max(n, e + 1)) : static_cast<size_t>(n - e - 1);
  std::string out = d.negative ? "-" : "";
  if (width <= maxWidth) {
    if (e >= 0) {
      if (n <= e + 1) {
        out += digits;
        // Zeros up to the units place: 1500 is "15" and two zeros.
        out.append(static_cast<size_t>(e + 1 - n), '0');
      } else {
        out += digits.substr(0, static_cast<size_t>(e + 1));
        out += '.';
        out += digits.substr(static_cast<size_t>(e + 1));
      }
    } else {
      out += '.';
      out.append(static_cast<size_t>(-e - 1), '0');
      out += digits;
    }
    // A point already marks a single, so only whole values get the suffix: "1500!" but "1.5".
    if (!isDouble && out.find('.') == std::string::npos) out += '!';
    // Up to 7 digits would read as a single, so a double of 0.5 becomes ".5#". Padding zeros are
    // not counted in n.
    if (isDouble && n <= 7) out += '#';
    return out;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += exponentLetter;
  out += e < 0 ? '-' : '+';
  std::string exponent = std::to_string(e < 0 ? -e : e);
  // The exponent has at least two digits, as in "1E-09".
  if (exponent.size() < 2) exponent.insert(exponent.begin(), '0');
  return out + exponent;
}

}  // namespace

std::string HexWord(size_t value) {
  std::string out = Digits(value, 16);
  if (out.size() < 4) out.insert(0, 4 - out.size(), '0');
  return out;
}

std::string LongLiteral(int32_t value) {
  std::string out = std::to_string(value);
  // 5 becomes "5&", while 40000 is too large for an INTEGER and stays bare.
  if (value >= -32768 && value <= 32767) out += '&';
  return out;
}

std::string HexLiteral(uint16_t value) { return "&H" + Digits(value, 16); }

std::string HexLongLiteral(uint32_t value) {
  return "&H" + Digits(value, 16) + (value <= 0xFFFF ? "&" : "");
}

std::string OctalLiteral(uint16_t value) { return "&O" + Digits(value, 8); }

std::string OctalLongLiteral(uint32_t value) {
  return "&O" + Digits(value, 8) + (value <= 0xFFFF ? "&" : "");
}

std::string SingleLiteral(float value) { return FloatLiteral(value, 7, 'E', false); }

std::string DoubleLiteral(double value) { return FloatLiteral(value, 16, 'D', true); }

std::string CurrencyLiteral(int64_t value) {
  bool negative = value < 0;
  // Negating as unsigned keeps the lowest int64_t value from overflowing.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string out = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  uint64_t fraction = magnitude % 10000;
  if (fraction != 0) {
    std::string f = std::to_string(fraction);
    // Restores the leading zeros before the trailing ones are cut: 10500 leaves the fraction 500,
    // then "0500", then "05", giving "1.05@". The cut stops because the fraction is not zero.
    f.insert(0, 4 - f.size(), '0');
    while (f.back() == '0') f.pop_back();
    out += '.' + f;
  }
  return out + '@';
}

std::string ExpandRunLength(std::string_view stored) {
  std::string out;
  AppendRunLength(out, stored);
  return out;
}

}  // namespace verto::qbsave
