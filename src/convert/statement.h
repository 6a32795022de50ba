// Per-statement processing before the dispatcher: TYPE blocks, a leading
// line number, the expression pass and the single-line IF.
#ifndef VERTO_CONVERT_STATEMENT_H_
#define VERTO_CONVERT_STATEMENT_H_

#include <cstdint>
#include <cstring>
#include <string_view>

#include "calls/expressions.h"
#include "calls/interrupt_call.h"
#include "convert/dispatcher.h"
#include "core/context.h"
#include "core/name_table.h"

namespace verto {

// Converts the statement from `statementStart` to `last` in place.
void ProcessStatement(Context& ctx, int statementStart, int last);
// A statement that begins with IF, ELSEIF or ELSE walks its clauses; any
// other goes to the dispatcher, and the walk goes on after it to the ELSE
// that may end it (only when `thenOrElse`: the line's statement from
// `start` on holds a THEN or ELSE token).
void ConvertFrom(Context& ctx, int start, bool thenOrElse = true);
// Walks an IF statement from token i: THEN and ELSE before a line number
// get GOTO, the statements after them are converted.
void ConvertIfClauses(Context& ctx, int i);
// The words the statement conversion acts on whatever the tables hold: the
// keywords that rewrite, with THEN and ELSE (LOCAL and the words the notes
// look for are NotedWordFilter's; the names the expression pass renames
// are NamesRenamedAlways).
const NameFilter& KeywordsActedOn();
const NameFilter& GraphicsWords();
const NameFilter& NotedWordFilter();
// For a word (in any letter case) that NotedWordFilter lets through: true
// when the statement conversion may change the statement or note it
// because of the word, `previous` and `after` as for FateOfWord.
bool NotedWordMatters(std::string_view word, std::string_view previous, std::string_view after);
// How the statement conversion treats a word of a statement.
enum class WordFate {
  kAlone,      // it acts on nothing for the word
  kRenamed,    // the expression pass only renames its token (RenamedToken)
  kConverted,  // anything else
};
// What FateOfWord answers for THEN or ELSE that no table, register record
// or note knows, `after` the text after it: GOTO goes before a line number.
inline WordFate ThenOrElseFate(std::string_view after) {
  // The next token reads as a line number when it begins with a digit or
  // a point (a sign is a token of its own; counted too, to be safe).
  std::string_view next = TrimBlanksAndTabs(after);
  return !next.empty() && (IsDigit(next[0]) || next[0] == '.' || next[0] == '+' || next[0] == '-')
             ? WordFate::kConverted
             : WordFate::kAlone;
}
// StatementWordTest::Fate without its quick answer, for a word in keyword
// form; `maybeName`, `maybeKeyword` and `maybeNoted` are false when the
// filters tell that neither the expression pass nor the dispatcher knows
// the word, nor the notes about a statement's words.
// (Inline: the word test asks it of every word its filters let through.)
inline WordFate FateOfWord(const Context& ctx, std::string_view word, std::string_view previous,
                           std::string_view after, bool maybeName, bool maybeKeyword,
                           bool maybeNoted) {
  // What the expression pass does with the word, when nothing else does.
  const NameFate name =
      maybeName && IsLetter(word[0]) ? FateOfName(ctx, word) : NameFate::kAlone;
  const WordFate asName = name == NameFate::kAlone     ? WordFate::kAlone
                          : name == NameFate::kRenamed ? WordFate::kRenamed
                                                       : WordFate::kConverted;
  // SUB and FUNCTION act only as the keyword of a statement, and after END:
  // after DECLARE or EXIT they are neither.
  if ((word == "SUB" || word == "FUNCTION") &&
      (KeywordIs(previous, "DECLARE") || KeywordIs(previous, "EXIT"))) {
    return asName;
  }
  if (word == "THEN" || word == "ELSE") {
    if (ThenOrElseFate(after) == WordFate::kConverted) return WordFate::kConverted;
    // A third of the words of real code asked about are THEN and ELSE.
    // Neither is a keyword of a rewrite (KeywordMayRewrite answers for
    // them as a register-record TYPE block drops its statements) nor a
    // word the notes look for (NotedWordMatters).
    return maybeKeyword && ctx.program.dropRegTypeBlock ? WordFate::kConverted : asName;
  }
  if (maybeKeyword && KeywordMayRewrite(ctx, word)) return WordFate::kConverted;
  return maybeNoted && NotedWordMatters(word, previous, after) ? WordFate::kConverted : asName;
}


// The filters for the state of `ctx`. They are kept from line to line and
// made anew when the filter of a name table the expression pass asks
// changed, or the screen mode they depend on; the answer
// lasts until the next call.
const WordTestFilters& WordTestFiltersFor(const Context& ctx);

// What ProcessStatement may do to a statement, or the conversion state,
// because the statement holds `word` (not empty and without blanks, in any
// letter case) as a token. Outside TYPE blocks, a statement whose every
// word is kAlone is left as it stands: the expression pass and the
// dispatcher act only on the other words, and THEN or ELSE get GOTO only
// before a number. Made for the words of a line, with the filters it asks
// looked up once.
class StatementWordTest {
 public:
  explicit StatementWordTest(const Context& ctx)
      : ctx_(ctx),
        filters_(WordTestFiltersFor(ctx)),
        records_(!ctx.program.registerVariables.empty()) {}

  // The filters the test asks.
  const WordTestFilters& Filters() const { return filters_; }
  // False when the word is kAlone, told by one filter bit (and the register
  // records' first characters) before its keyword form is made: most words
  // are none of the words acted on and none of the names the tables hold.
  // `bit` receives the word's filter bit (FilterBitOfKeyword).
  bool MayMatter(std::string_view word, unsigned& bit) const {
    bit = FilterBitOfKeyword(word);
    return Filters().words.HasBit(bit) || (records_ && ctx_.program.registerVariables.MayName(word)) ||
           EndsWithCurrencyCharacter(word);
  }
  // The fate of a word that MayMatter let through, `bit` its filter bit;
  // `previous` is the word right before it (with only blanks between; ""
  // when there is none), `after()` gives the text that follows it in the
  // line and `after.Next()` the start of that text from its first character
  // that is no blank or tab on, that character at least ("" when there is
  // none): each is asked only when the answer needs it (the copy of
  // untouched lines looks for the line's end for the first), and
  // `upper` has room for the word's keyword form (which it holds after a
  // fate other than kAlone).
  template <typename After>
  WordFate Fate(std::string_view word, unsigned bit, std::string_view previous, const After& after,
                char* upper) const {
    // A name of the CURRENCY type gets a note.
    if (EndsWithCurrencyCharacter(word)) return WordFate::kConverted;
    // A word the filters let through may still matter only as a register
    // record.
    const WordTestFilters& filters = Filters();
    const bool maybeKeyword =
        filters.keywords->HasBit(bit) || (filters.graphics != nullptr && filters.graphics->HasBit(bit));
    const bool maybeRenamed = filters.renamed->HasBit(bit) || NameTablesMayHold(ctx_, bit);
    const bool maybeRecord = records_ && ctx_.program.registerVariables.MayName(word);
    const bool maybeNoted = filters.noted->HasBit(bit);
    // THEN and ELSE, most of the words let through in real code, act only
    // before a line number: no rewrite has them as its keyword (a test
    // holds it), so FateOfWord would give this answer, but where a table,
    // a register record or the notes may know the word.
    if (!maybeRenamed && !maybeRecord && !maybeNoted && IsThenOrElse(word) &&
        !ctx_.program.dropRegTypeBlock) {
      return ThenOrElseFate(after.Next());
    }
    if (!maybeKeyword && !maybeRenamed && !maybeRecord) {
      // A word that only the words the notes look for may hold.
      if (!maybeNoted || !NotedWordMatters(word, previous, after())) return WordFate::kAlone;
      for (size_t i = 0; i < word.size(); ++i) upper[i] = UpperChar(word[i]);
      return WordFate::kConverted;
    }
    for (size_t i = 0; i < word.size(); ++i) upper[i] = UpperChar(word[i]);
    const std::string_view keyword(upper, word.size());
    if (!maybeKeyword && !maybeRenamed && !maybeNoted) {
      return NamesRegisterRecord(ctx_, keyword) ? WordFate::kConverted : WordFate::kAlone;
    }
    return FateOfWord(ctx_, keyword, previous, after(), maybeRenamed || maybeRecord, maybeKeyword,
                      maybeNoted);
  }
  // For a kRenamed word (keyword form), the text that replaces its token
  // (see RenamedToken); false when the expression pass may do more.
  bool Renamed(std::string_view keyword, std::string_view token, std::string_view next,
               std::string& text) const {
    return RenamedToken(ctx_, keyword, token, next, text);
  }

 private:
  // "@", the type character of CURRENCY names, which no filter bit tells.
  static bool EndsWithCurrencyCharacter(std::string_view word) { return word.back() == '@'; }
  // Asked of most words the filters let through: the four characters
  // compared at once, with bit 5 off, which leaves exactly the two letter
  // cases of each letter.
  static bool IsThenOrElse(std::string_view word) {
    if (word.size() != 4) return false;
    const uint32_t four = FourCharsOf(word.data()) & 0xDFDFDFDFu;
    return four == FourCharsOf("THEN") || four == FourCharsOf("ELSE");
  }
  static uint32_t FourCharsOf(const char* at) {
    uint32_t four;
    std::memcpy(&four, at, sizeof four);
    return four;
  }

  const Context& ctx_;
  const WordTestFilters& filters_;
  const bool records_;  // the program has register records
};

}  // namespace verto

#endif  // VERTO_CONVERT_STATEMENT_H_
