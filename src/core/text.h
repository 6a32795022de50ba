// Small text functions with the converter's rules: only a to z change case,
// "blanks" are spaces unless a function says blanks and tabs.
#ifndef VERTO_CORE_TEXT_H_
#define VERTO_CORE_TEXT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace verto {

// The trims ask this of both ends of nearly every token, and most of the
// characters they meet lie above the blank: one comparison answers those.
inline bool IsBlankOrTab(char c) {
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t');
}
// The upper-case form of every byte (a table: one load where a test and a
// subtraction cost more in the scans that upper-case every character).
constexpr std::array<char, 256> MakeUpperChars() {
  std::array<char, 256> upper{};
  for (size_t c = 0; c < upper.size(); ++c) {
    upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return upper;
}
inline constexpr std::array<char, 256> kUpperChars = MakeUpperChars();
inline char UpperChar(char c) { return kUpperChars[static_cast<unsigned char>(c)]; }
inline char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsSuffixChar(char c) {
  // One test of a bit of a mask for the five characters, all below 64.
  constexpr uint64_t kSuffixes = uint64_t{1} << '%' | uint64_t{1} << '!' | uint64_t{1} << '#' |
                                 uint64_t{1} << '&' | uint64_t{1} << '$';
  const unsigned u = static_cast<unsigned char>(c);
  return u < 64 && (kSuffixes >> u & 1) != 0;
}

// True for one name: a letter, then letters, digits and ".", then at most
// one type character.
bool IsOneName(std::string_view text);

// Copies n bytes, as memcpy does; most tokens are a few bytes long, and
// these are moved by two fixed-size copies that may overlap (each reads and
// writes only bytes of the n), without a call.
inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n >= 8 && n <= 16) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0 && n < 4) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  } else if (n > 16) {
    std::memcpy(to, from, n);
  }
}
// The number of spaces at the start of `text`. Indentations are runs of
// spaces, often of four or eight: those are compared four or eight at once.
inline size_t LeadingSpaces(std::string_view text) {
  constexpr uint64_t kEightSpaces = 0x2020202020202020;
  const char* p = text.data();
  const size_t size = text.size();
  if (size == 0 || p[0] != ' ') return 0;  // most code begins with a word
  size_t n = 0;
  for (uint64_t word; n + 8 <= size; n += 8) {
    std::memcpy(&word, p + n, 8);
    if (word != kEightSpaces) break;
  }
  if (n + 4 <= size) {
    uint32_t word;
    std::memcpy(&word, p + n, 4);
    if (word == static_cast<uint32_t>(kEightSpaces)) n += 4;
  }
  while (n < size && p[n] == ' ') ++n;
  return n;
}
// Blanks and tabs removed at both ends.
inline std::string_view TrimBlanksAndTabs(std::string_view text) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && IsBlankOrTab(*b)) ++b;
  while (e > b && IsBlankOrTab(e[-1])) --e;
  return std::string_view(b, static_cast<size_t>(e - b));
}
// Spaces removed at the start, at the end, or at both ends.
inline std::string_view TrimLeadingBlanks(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && text[b] == ' ') ++b;
  return std::string_view(text.data() + b, text.size() - b);
}
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && text[e - 1] == ' ') --e;
  return std::string_view(text.data(), e);
}
inline std::string_view TrimBlanks(std::string_view text) {
  return TrimTrailingBlanks(TrimLeadingBlanks(text));
}
// The keyword form: blanks and tabs removed at both ends, a to z upper-cased.
std::string TrimUpper(std::string_view text);
std::string UpperCase(std::string_view text);

// The keyword form of a text, held in place when it is short, so that the
// statement-by-statement comparisons allocate nothing.
class KeywordForm {
 public:
  explicit KeywordForm(std::string_view text) {
    std::string_view t = TrimBlanksAndTabs(text);
    if (t.size() <= sizeof small_) {
      for (size_t i = 0; i < t.size(); ++i) small_[i] = UpperChar(t[i]);
      view_ = std::string_view(small_, t.size());
    } else {
      large_ = std::make_unique<char[]>(t.size());
      for (size_t i = 0; i < t.size(); ++i) large_[i] = UpperChar(t[i]);
      view_ = std::string_view(large_.get(), t.size());
    }
  }
  KeywordForm(const KeywordForm&) = delete;
  KeywordForm& operator=(const KeywordForm&) = delete;
  std::string_view view() const { return view_; }
  operator std::string_view() const { return view_; }
  bool operator==(std::string_view other) const { return view_ == other; }

 private:
  char small_[32];
  // Storage for a longer form (rare): a pointer that costs one store to
  // make and one test to destroy where most forms need none.
  std::unique_ptr<char[]> large_;
  std::string_view view_;
};
// True when the keyword form of `token` equals `keyword` (given in upper case).
inline bool KeywordIs(std::string_view token, std::string_view keyword) {
  // Trimming only shortens a token: one shorter than the keyword is not it.
  if (token.size() < keyword.size()) return false;
  std::string_view t = TrimBlanksAndTabs(token);
  if (t.size() != keyword.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (UpperChar(t[i]) != keyword[i]) return false;
  }
  return true;
}
std::string LowerCase(std::string_view text);
// Where the upper-case form of `text` first holds `upper` (given in upper
// case), as UpperCase(text).find(upper) would say, without the copy.
inline size_t FindUpper(std::string_view text, std::string_view upper) {
  if (upper.size() > text.size()) return std::string_view::npos;
  for (size_t at = 0; at + upper.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < upper.size() && UpperChar(text[at + i]) == upper[i]) ++i;
    if (i == upper.size()) return at;
  }
  return std::string_view::npos;
}
inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
inline bool StartsWith(std::string_view text, std::string_view part) {
  return text.substr(0, part.size()) == part;
}
inline bool EndsWith(std::string_view text, std::string_view part) {
  return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}
// The text without its trailing type-suffix characters ("%!#&$").
inline std::string_view StripTypeSuffix(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && IsSuffixChar(text[e - 1])) --e;
  return text.substr(0, e);
}
// Every occurrence of `from` replaced by `to`, in one left-to-right pass.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// The 1-based position of the last occurrence of the first character of
// `ch` in `text`; 0 when there is none or either text is empty.
int FindLastChar(std::string_view text, std::string_view ch);
// The value a token has when read as a number by BASIC's VAL is not 0.
bool ReadsAsNonZeroNumber(std::string_view token);

}  // namespace verto

#endif  // VERTO_CORE_TEXT_H_
