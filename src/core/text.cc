/*
 * Tests, converts and searches short texts for the rest of the converter, building on the inline
 * character tests of the header. No function keeps state between calls or alters the text it is
 * given: a changed text comes back as a new string.
 */
#include "core/text.h"

#include <cstdlib>

namespace verto {

bool IsOneName(std::string_view text) {
  if (text.empty() || !IsLetter(text[0])) return false;
  size_t i = 1;
  while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i]) || text[i] == '.')) ++i;
  if (i < text.size() && IsSuffixChar(text[i])) ++i;
  // Anything left over rejects the text: "A$%" stops at index 2 of 3, since one type character at
  // most is passed.
  return i == text.size();
}

std::string TrimUpper(std::string_view text) { return UpperCase(TrimBlanksAndTabs(text)); }

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperChar(c);
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerChar(c);
  return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would be found at every position without moving `start`, and the loop would
  // not end.
  if (from.empty()) return std::string(text);
  std::string result;
  size_t start = 0;
  for (;;) {
    size_t hit = text.find(from, start);
    if (hit == std::string_view::npos) break;
    result.append(text, start, hit - start);
    result.append(to);
    // The search resumes behind the match, so inserted text is not searched again: "aaa" with "aa"
    // replaced by "a" gives "aa".
    start = hit + from.size();
  }
  result.append(text, start, std::string_view::npos);
  return result;
}

int FindLastChar(std::string_view text, std::string_view ch) {
  if (text.empty() || ch.empty()) return 0;
  size_t hit = text.rfind(ch[0]);
  // Counting from 1 leaves 0 free for "not found": "$" in "A$" gives 2.
  return hit == std::string_view::npos ? 0 : static_cast<int>(hit) + 1;
}

bool ReadsAsNonZeroNumber(std::string_view token) {
  // VAL reads a sign, digits, a decimal point and an exponent from the
  // start of the text, passing over blanks and tabs.
  std::string t;
  for (char c : token) {
    if (c != ' ' && c != '\t') t += c;
  }
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digit_seen = false;
  bool nonzero = false;
  while (i < t.size() && IsDigit(t[i])) {
    digit_seen = true;
    if (t[i] != '0') nonzero = true;
    ++i;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) {
      digit_seen = true;
      if (t[i] != '0') nonzero = true;
      ++i;
    }
  }
  if (!digit_seen || !nonzero) return false;
  // A mantissa that is not zero gives a value that is not zero unless the
  // exponent underflows it; read the exponent to tell.
  if (i < t.size()) {
    char e = UpperChar(t[i]);
    if (e == 'E' || e == 'D') {
      size_t j = i + 1;
      bool negative = false;
      if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
        negative = t[j] == '-';
        ++j;
      }
      long exponent = 0;
      while (j < t.size() && IsDigit(t[j])) {
        // Further digits are passed over once the value reaches 100000, so a long exponent cannot
        // overflow.
        if (exponent < 100000) exponent = exponent * 10 + (t[j] - '0');
        ++j;
      }
      // "1E-401" counts as zero, "1E-400" does not.
      if (negative && exponent > 400) return false;
    }
  }
  return true;
}

}  // namespace verto
