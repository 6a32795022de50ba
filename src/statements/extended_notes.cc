#include "statements/extended_notes.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/source_word.h"
#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

// The kinds of note, in the order one is chosen when a statement has more.
enum Kind : uint8_t { kAlias, kCurrency, kIsam, kStack, kFarString, kKinds, kNone = kKinds };

// Where a word counts for its kind.
enum class Place : uint8_t {
  kDeclare,     // ALIAS: in a DECLARE statement
  kAfterAs,     // CURRENCY: after AS
  kOpenFor,     // ISAM: after FOR in an OPEN statement
  kAnywhere,    // the CURRENCY functions and the ISAM statements and functions
  kFileFirst,   // INSERT, UPDATE, RETRIEVE, DELETE: a statement's first word before "#"
  kStackFirst,  // STACK: a statement's first word, alone or before a number
  kCalled,      // the far-string routines: a statement's first word or named by CALL
  kFunction,    // BOF: before "(", as a function; a variable of that name has none
};

struct Word {
  std::string_view word;
  Kind kind;
  Place place;
};

// Every word the notes look for, in alphabetical order.
constexpr Word kWords[] = {
    {"ALIAS", kAlias, Place::kDeclare},
    {"BEGINTRANS", kIsam, Place::kAnywhere},
    {"BOF", kIsam, Place::kFunction},
    {"CCUR", kCurrency, Place::kAnywhere},
    {"CHECKPOINT", kIsam, Place::kAnywhere},
    {"COMMITTRANS", kIsam, Place::kAnywhere},
    {"CREATEINDEX", kIsam, Place::kAnywhere},
    {"CURRENCY", kCurrency, Place::kAfterAs},
    {"CVC", kCurrency, Place::kAnywhere},
    {"DEFCUR", kCurrency, Place::kAnywhere},
    {"DELETE", kIsam, Place::kFileFirst},
    {"DELETEINDEX", kIsam, Place::kAnywhere},
    {"DELETETABLE", kIsam, Place::kAnywhere},
    {"GETINDEX$", kIsam, Place::kAnywhere},
    {"INSERT", kIsam, Place::kFileFirst},
    {"ISAM", kIsam, Place::kOpenFor},
    {"MKC$", kCurrency, Place::kAnywhere},
    {"MOVEFIRST", kIsam, Place::kAnywhere},
    {"MOVELAST", kIsam, Place::kAnywhere},
    {"MOVENEXT", kIsam, Place::kAnywhere},
    {"MOVEPREVIOUS", kIsam, Place::kAnywhere},
    {"RETRIEVE", kIsam, Place::kFileFirst},
    {"ROLLBACK", kIsam, Place::kAnywhere},
    {"SAVEPOINT", kIsam, Place::kAnywhere},
    {"SEEKEQ", kIsam, Place::kAnywhere},
    {"SEEKGE", kIsam, Place::kAnywhere},
    {"SEEKGT", kIsam, Place::kAnywhere},
    {"SETINDEX", kIsam, Place::kAnywhere},
    {"STACK", kStack, Place::kStackFirst},
    {"STRINGADDRESS", kFarString, Place::kCalled},
    {"STRINGASSIGN", kFarString, Place::kCalled},
    {"STRINGLENGTH", kFarString, Place::kCalled},
    {"STRINGRELEASE", kFarString, Place::kCalled},
    {"TEXTCOMP", kIsam, Place::kAnywhere},
    {"UPDATE", kIsam, Place::kFileFirst},
};

// Where the words of each first letter begin in kWords, and end.
struct Letters {
  std::array<uint8_t, 27> begin{};
};
constexpr Letters MakeLetters() {
  Letters letters;
  size_t i = 0;
  for (size_t letter = 0; letter < 26; ++letter) {
    letters.begin[letter] = static_cast<uint8_t>(i);
    while (i < std::size(kWords) && static_cast<size_t>(kWords[i].word[0] - 'A') == letter) ++i;
  }
  letters.begin[26] = static_cast<uint8_t>(i);
  return letters;
}
constexpr Letters kLetters = MakeLetters();
static_assert(kLetters.begin[26] == std::size(kWords), "kWords must be sorted by first letter");

// The word (in any letter case, without blanks) in kWords, or nullptr:
// only the words of its first letter are compared, by length first.
const Word* FindWord(std::string_view word) {
  if (word.size() < 3 || !IsLetter(word[0])) return nullptr;
  const size_t letter = static_cast<size_t>(UpperChar(word[0]) - 'A');
  const char second = UpperChar(word[1]);
  for (size_t i = kLetters.begin[letter]; i < kLetters.begin[letter + 1]; ++i) {
    const std::string_view candidate = kWords[i].word;
    if (candidate.size() != word.size() || candidate[1] != second) continue;
    size_t k = 2;
    while (k < word.size() && UpperChar(word[k]) == candidate[k]) ++k;
    if (k == word.size()) return &kWords[i];
  }
  return nullptr;
}

// True for the first character of a number literal: a digit, a point or
// "&" (&H, &O).
bool BeginsNumber(char c) { return IsDigit(c) || c == '.' || c == '&'; }

// A number literal, by its first character.
bool IsNumberLiteral(std::string_view token) {
  const std::string_view t = TrimBlanksAndTabs(token);
  return !t.empty() && BeginsNumber(t[0]);
}

const char* const kWhat[kKinds] = {"ALIAS", "CURRENCY", "ISAM", "STACK", nullptr};

// The kind a word of the statement counts for where it stands (kNone
// when it counts for none).
struct WordPlace {
  bool first;       // the statement's first word
  bool called;      // the word after a first word CALL
  bool declare;     // the statement begins with DECLARE
  bool open;        // the statement begins with OPEN
  bool afterAs;     // the word before it is AS
  bool afterFor;    // the word before it is FOR
  std::string_view next;  // the token after it
};

Kind KindAt(const Word& word, const WordPlace& at) {
  bool counts = false;
  switch (word.place) {
    case Place::kDeclare: counts = at.declare; break;
    case Place::kAfterAs: counts = at.afterAs; break;
    case Place::kOpenFor: counts = at.open && at.afterFor; break;
    case Place::kAnywhere: counts = true; break;
    case Place::kFileFirst: counts = at.first && StartsWith(TrimBlanksAndTabs(at.next), "#"); break;
    case Place::kStackFirst:
      counts = at.first && (IsTerminator(at.next) || IsNumberLiteral(at.next));
      break;
    case Place::kCalled: counts = at.first || at.called; break;
    case Place::kFunction: counts = StartsWith(TrimBlanksAndTabs(at.next), "("); break;
  }
  return counts ? word.kind : kNone;
}

}  // namespace

void NoteExtendedOnly(Context& ctx, int start) {
  std::array<bool, kKinds> found{};
  std::string farString;  // the routine's name as written
  WordPlace at{};
  bool firstIsCall = false;
  for (int i = start;; ++i) {
    const std::string_view token = Tok(ctx, i);
    if (IsTerminator(token)) break;
    CheckInsideLine(ctx, i, "the statement's words");
    const std::string_view bare = TrimBlanksAndTabs(token);
    at.first = i == start;
    at.called = firstIsCall && i == start + 1;
    if (bare.empty() || !IsLetter(bare[0])) {
      at.afterAs = at.afterFor = false;
      continue;
    }
    const SourceKeyword word(ctx, i);
    const std::string_view w = word;
    if (at.first) {
      at.declare = w == "DECLARE";
      at.open = w == "OPEN";
      firstIsCall = w == "CALL";
    }
    if (w.back() == '@') found[kCurrency] = true;  // a name of the CURRENCY type
    if (const Word* noted = FindWord(w)) {
      at.next = Tok(ctx, i + 1);
      const Kind kind = KindAt(*noted, at);
      if (kind == kFarString && !found[kFarString]) farString = SourceText(ctx, i);
      if (kind != kNone) found[kind] = true;
    }
    at.afterAs = w == "AS";
    at.afterFor = w == "FOR";
  }
  for (size_t kind = 0; kind < kKinds; ++kind) {
    if (!found[kind]) continue;
    const std::string what = kind == kFarString ? farString : kWhat[kind];
    EmitNoteLine(ctx, "'VERTO Ver 2 Comment: " + what +
                          " is QuickBASIC Extended only and is not converted.");
    return;
  }
}

void AddExtendedOnlyWords(NameFilter& filter) {
  for (const Word& word : kWords) filter.Add(word.word);
}

bool IsExtendedOnlyWord(std::string_view word) { return FindWord(word) != nullptr; }

bool ExtendedOnlyWordMayNote(std::string_view word, std::string_view after) {
  const Word* noted = FindWord(word);
  if (noted == nullptr) return false;
  // The first character of the token after the word.
  const std::string_view rest = TrimBlanksAndTabs(after);
  const char next = rest.empty() ? ':' : rest[0];
  switch (noted->place) {
    case Place::kFileFirst:
      return next == '#';
    case Place::kFunction:
      return next == '(';
    case Place::kStackFirst:
      // Alone (a terminator follows, THEN and ELSE too) or before a number.
      return next == ':' || next == '\'' || IsLetter(next) || BeginsNumber(next);
    default:
      return true;
  }
}

}  // namespace verto
