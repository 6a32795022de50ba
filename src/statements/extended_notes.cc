#include "statements/extended_notes.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/source_word.h"
#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

// The kinds of note, in the order one is chosen when a statement has more.
enum Kind { kAlias, kCurrency, kIsam, kStack, kFarString, kKinds };

constexpr std::string_view kCurrencyWords[] = {"CCUR", "CVC", "MKC$", "DEFCUR"};
constexpr std::string_view kIsamWords[] = {
    "SEEKEQ",    "SEEKGE",      "SEEKGT",      "GETINDEX$",   "SETINDEX",  "CREATEINDEX",
    "DELETEINDEX", "DELETETABLE", "MOVEFIRST", "MOVELAST",    "MOVENEXT",  "MOVEPREVIOUS",
    "BEGINTRANS", "COMMITTRANS", "ROLLBACK",   "SAVEPOINT",   "CHECKPOINT", "TEXTCOMP"};
// ISAM statements that are common names too: only as a statement's first
// word before a file number.
constexpr std::string_view kIsamStatements[] = {"INSERT", "UPDATE", "RETRIEVE", "DELETE"};
constexpr std::string_view kFarStringRoutines[] = {"STRINGASSIGN", "STRINGRELEASE",
                                                   "STRINGADDRESS", "STRINGLENGTH"};

template <size_t N>
bool OneOf(std::string_view word, const std::string_view (&words)[N]) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// A number literal: a digit, a point or "&" (&H, &O) first.
bool IsNumberLiteral(std::string_view token) {
  const std::string_view t = TrimBlanksAndTabs(token);
  return !t.empty() && (IsDigit(t[0]) || t[0] == '.' || t[0] == '&');
}

const char* const kWhat[kKinds] = {"ALIAS", "CURRENCY", "ISAM", "STACK", nullptr};

}  // namespace

void NoteExtendedOnly(Context& ctx, int start) {
  std::array<bool, kKinds> found{};
  std::string farString;  // the routine's name as written
  std::string first;
  std::string previous;
  for (int i = start; !IsTerminator(Tok(ctx, i)); ++i) {
    CheckInsideLine(ctx, i, "the statement's words");
    const std::string_view token = TrimBlanksAndTabs(Tok(ctx, i));
    if (token.empty() || !IsLetter(token[0])) {
      previous = TrimUpper(token);
      if (i == start) first = previous;
      continue;
    }
    const std::string word = SourceKeyword(ctx, i);
    if (i == start) first = word;
    const bool firstWord = i == start;
    if (first == "DECLARE" && word == "ALIAS") found[kAlias] = true;
    if ((word == "CURRENCY" && previous == "AS") || word.back() == '@' ||
        OneOf(word, kCurrencyWords)) {
      found[kCurrency] = true;
    }
    if ((first == "OPEN" && word == "ISAM" && previous == "FOR") || OneOf(word, kIsamWords) ||
        (firstWord && OneOf(word, kIsamStatements) &&
         StartsWith(TrimBlanksAndTabs(Tok(ctx, i + 1)), "#"))) {
      found[kIsam] = true;
    }
    if (firstWord && word == "STACK" &&
        (IsTerminator(Tok(ctx, i + 1)) || IsNumberLiteral(Tok(ctx, i + 1)))) {
      found[kStack] = true;
    }
    if ((firstWord || (i == start + 1 && first == "CALL")) && !found[kFarString] &&
        OneOf(word, kFarStringRoutines)) {
      found[kFarString] = true;
      farString = SourceText(ctx, i);
    }
    previous = word;
  }
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!found[static_cast<size_t>(kind)]) continue;
    const std::string what = kind == kFarString ? farString : kWhat[kind];
    EmitNoteLine(ctx, "'VERTO Ver 2 Comment: " + what +
                          " is QuickBASIC Extended only and is not converted.");
    return;
  }
}

void AddExtendedOnlyWords(NameFilter& filter) {
  for (std::string_view word : {"ALIAS", "CURRENCY", "ISAM", "STACK"}) filter.Add(word);
  for (std::string_view word : kCurrencyWords) filter.Add(word);
  for (std::string_view word : kIsamWords) filter.Add(word);
  for (std::string_view word : kIsamStatements) filter.Add(word);
  for (std::string_view word : kFarStringRoutines) filter.Add(word);
}

bool ExtendedOnlyWordMayNote(std::string_view word, std::string_view after) {
  if (OneOf(word, kIsamStatements)) return StartsWith(TrimBlanksAndTabs(after), "#");
  return word == "ALIAS" || word == "CURRENCY" || word == "ISAM" || word == "STACK" ||
         OneOf(word, kCurrencyWords) || OneOf(word, kIsamWords) ||
         OneOf(word, kFarStringRoutines);
}

}  // namespace verto
