// How the tokenizer treats each character outside strings; the copy of
// untouched lines reads a line by the same classes.
#ifndef VERTO_READER_CHAR_CLASSES_H_
#define VERTO_READER_CHAR_CLASSES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace verto {

enum CharClass : uint8_t {
  kWord,  // letters, digits and every character not named below
  kPeriod,
  kOperator,
  kRelational,
  kBlank,
  kQuote,
  kColon,
  kApostrophe,
  kUnderscore,
  kLetterD,
  kLetterR,
};

// The words whose first letter has a class of its own (kLetterD, kLetterR):
// the tokenizer looks for them only at a character of that class.
inline constexpr std::string_view kDataWord = "DATA";
inline constexpr std::string_view kRemarkWord = "REM";

constexpr std::array<uint8_t, 256> MakeCharClasses() {
  std::array<uint8_t, 256> classes{};
  for (auto& c : classes) c = kWord;
  for (unsigned char c : std::string_view(";,()+-*/\\^")) classes[c] = kOperator;
  for (unsigned char c : std::string_view("<>=")) classes[c] = kRelational;
  classes[' '] = classes['\t'] = kBlank;
  classes['.'] = kPeriod;
  classes['"'] = kQuote;
  classes[':'] = kColon;
  classes['\''] = kApostrophe;
  classes['_'] = kUnderscore;
  // Both letter cases of the words' first letters (bit 5 makes the lower).
  for (auto [word, letterClass] : {std::pair{kDataWord, kLetterD}, std::pair{kRemarkWord, kLetterR}}) {
    const auto first = static_cast<unsigned char>(word[0]);
    classes[first] = classes[first | 0x20u] = letterClass;
  }
  return classes;
}

inline constexpr std::array<uint8_t, 256> kCharClasses = MakeCharClasses();

inline uint8_t ClassOf(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }

// True for the characters of the given classes.
constexpr std::array<bool, 256> CharsOfClasses(std::initializer_list<uint8_t> wanted) {
  std::array<bool, 256> chars{};
  for (size_t c = 0; c < chars.size(); ++c) {
    for (uint8_t k : wanted) chars[c] = chars[c] || kCharClasses[c] == k;
  }
  return chars;
}

// Characters that leave a word that is being collected as it is: within a
// word, D and R cannot begin DATA or REM, which follow a blank or a colon.
inline constexpr std::array<bool, 256> kContinuesWord =
    CharsOfClasses({kWord, kPeriod, kLetterD, kLetterR});

inline bool ContinuesWord(char c) { return kContinuesWord[static_cast<unsigned char>(c)]; }

}  // namespace verto

#endif  // VERTO_READER_CHAR_CLASSES_H_
