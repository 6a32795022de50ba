// Literals as the QuickBASIC editor prints them: numbers of every stored
// form, and the run-length text of comments.
#ifndef VERTO_QBSAVE_LITERALS_H_
#define VERTO_QBSAVE_LITERALS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace verto::qbsave {

// Upper-case hex with at least four digits, for messages ("00AC").
std::string HexWord(size_t value);

// A LONG literal: decimal, with `&` when the value would fit an INTEGER.
std::string LongLiteral(int32_t value);
// &H literals of a word and of a long (`&` when a long fits a word).
std::string HexLiteral(uint16_t value);
std::string HexLongLiteral(uint32_t value);
// &O literals, with the same suffix rule.
std::string OctalLiteral(uint16_t value);
std::string OctalLongLiteral(uint32_t value);
// Floating literals: the shortest digits that read back as the same value,
// positional up to 7 (single) or 16 (double) digits, else the E/D form, with
// `!` or `#` where the text would otherwise read as another type.
std::string SingleLiteral(float value);
std::string DoubleLiteral(double value);
// A CURRENCY literal from its stored 64-bit value (ten-thousandths), with `@`.
std::string CurrencyLiteral(int64_t value);

// Expands the run-length form `0D n ch` (n copies of ch) of comment text.
std::string ExpandRunLength(std::string_view stored);
// The same, appended to `out` (a std::string or a TextBuffer).
template <class Out>
void AppendRunLength(Out& out, std::string_view stored) {
  size_t first = stored.find('\x0D');
  out.append(stored.substr(0, first));
  if (first == std::string_view::npos) return;
  for (size_t i = first; i < stored.size(); ++i) {
    if (stored[i] == '\x0D' && i + 2 < stored.size()) {
      out.append(static_cast<uint8_t>(stored[i + 1]), stored[i + 2]);
      i += 2;
    } else {
      out += stored[i];
    }
  }
}

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_LITERALS_H_
