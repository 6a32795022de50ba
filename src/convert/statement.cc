#include "convert/statement.h"

#include <array>
#include <cstdint>

#include "calls/expressions.h"
#include "convert/dispatcher.h"
#include "core/name_table.h"
#include "core/text.h"
#include "core/token_list.h"
#include "statements/extended_notes.h"
#include "statements/own_function_notes.h"

namespace verto {

namespace {

// True when the statement at `statementStart` is the first of its line
// and begins with a line number.
bool BeginsWithLineNumber(const Context& ctx, int statementStart) {
  if (statementStart != 1) return false;
  const std::string_view first = TrimLeadingBlanks(Tok(ctx, 1));
  return !first.empty() && IsDigit(first[0]);
}

// Inside a TYPE block: true when the statement is finished here.
const WatchedWords& NotedWords();

// True when a token from `first` to `last` is one of the watched words, or
// a name that ends with "@", as the expression pass tells it (WordsSeen).
bool HoldsWatchedWord(const Context& ctx, int first, int last, const WatchedWords& watched) {
  for (int i = first; i <= last; ++i) {
    const std::string_view bare = TrimBlanksAndTabs(Tok(ctx, i));
    if (bare.empty() || !IsLetter(bare[0])) continue;
    if (bare.back() == '@' || (watched.filter.HasBit(FilterBitOfKeyword(bare)) && watched.holds(bare))) {
      return true;
    }
  }
  return false;
}

bool ProcessTypeBlockStatement(Context& ctx, int statementStart, int last) {
  const KeywordForm first(Tok(ctx, statementStart));
  const KeywordForm second(Tok(ctx, statementStart + 1));
  if (first.view() != "END") {
    if (ctx.program.dropRegTypeBlock) {
      DeleteStatementTail(ctx, statementStart);
    } else {
      // No expression pass runs here: the words are the source's. The
      // statement's first word follows its line number, if any. The notes
      // look at the words only when one of them is a word they look for.
      const int start = BeginsWithLineNumber(ctx, statementStart) ? 2 : statementStart;
      ctx.statement.renamedWords.clear();
      ctx.statement.mayHoldNotedWords = HoldsWatchedWord(ctx, start, last, NotedWords());
      NoteStatementWords(ctx, start);
    }
    return true;  // fields of a TYPE block are never converted
  }
  // Any END closes the block; a register-record block is over with it.
  ctx.program.inTypeBlock = false;
  bool dropping = ctx.program.dropRegTypeBlock;
  ctx.program.dropRegTypeBlock = false;
  if (second == "TYPE") {
    if (dropping) DeleteStatementTail(ctx, statementStart);
    return true;
  }
  if (second == ":") {
    if (FindName("END", ctx.run.pbOnlyNames) != 0) {
      const std::string_view old = Tok(ctx, statementStart);
      std::string renamed = std::string(TrimBlanks(old)) + "249";
      long pad = static_cast<long>(old.size()) - static_cast<long>(renamed.size());
      if (pad < 1) pad = 1;
      SetToken(ctx, statementStart, renamed + std::string(static_cast<size_t>(pad), ' '));
    }
    return true;
  }
  return false;
}

void ConvertAfterClause(Context& ctx, int& i, bool& nested) {
  nested = KeywordIs(Tok(ctx, i), "IF") || KeywordIs(Tok(ctx, i), "ELSEIF");
  ConvertStatement(ctx, i);
}

// The words the notes about a statement's words look for.
const WatchedWords& NotedWords() {
  static const WatchedWords watched = [] {
    WatchedWords words;
    AddExtendedOnlyWords(words.filter);
    AddOwnFunctionNames(words.filter);
    words.holds = [](std::string_view name) {
      return IsExtendedOnlyWord(name) || IsOwnFunctionName(name);
    };
    return words;
  }();
  return watched;
}

// The filter the expression pass passes names over by: the names it
// renames whatever the tables hold, the words the notes look for, THEN and
// ELSE (the tables it asks it tests itself). With the shortcuts turned off
// (the tests compare the two) it lets every word through.
const NameFilter& PassWords(const Context& ctx) {
  static const NameFilter passWords = [] {
    NameFilter words;
    words.AddAll(NamesRenamedAlways());
    words.AddAll(NotedWords().filter);
    words.Add("THEN");
    words.Add("ELSE");
    return words;
  }();
  static const NameFilter everyWord = [] {
    NameFilter all;
    all.Fill();
    return all;
  }();
  return ctx.run.copyUntouchedLines ? passWords : everyWord;
}

}  // namespace

void ProcessStatement(Context& ctx, int statementStart, int last) {
  if (ctx.program.inTypeBlock && ProcessTypeBlockStatement(ctx, statementStart, last)) return;
  if (statementStart > last) return;
  if (BeginsWithLineNumber(ctx, statementStart)) {
    statementStart = 2;
    if (statementStart > last) return;
  }
  const WordsSeen seen =
      RewriteExpressions(ctx, statementStart, last, NotedWords(), PassWords(ctx));
  ctx.statement.mayHoldNotedWords = seen.watched;
  ConvertFrom(ctx, statementStart, seen.thenOrElse);
}

void ConvertFrom(Context& ctx, int start, bool thenOrElse) {
  const KeywordForm k(Tok(ctx, start));
  if (k == "IF" || k == "ELSEIF") {
    ConvertStatement(ctx, start, k);
  } else if (k == "ELSE") {
    // A statement that begins with ELSE is walked as the IF walk treats an
    // ELSE: GOTO before a line number, the statement after it converted.
    ConvertIfClauses(ctx, start);
  } else {
    ConvertStatement(ctx, start, k);
    // An ELSE may end the statement (the IF before it ended at a ":"): the
    // walk goes on from where the dispatcher stopped.
    if (thenOrElse) ConvertIfClauses(ctx, start + 1);
  }
}

void ConvertIfClauses(Context& ctx, int i) {
  while (i <= ctx.line.tokenCount) {
    const std::string_view token = Tok(ctx, i);
    // Most tokens are no terminator, which their last character tells.
    if (IsTerminator(token) && (KeywordIs(token, "THEN") || KeywordIs(token, "ELSE"))) {
      if (ReadsAsNonZeroNumber(TrimBlanks(Tok(ctx, i + 1)))) {
        InsertToken(ctx, i + 1, " GOTO");
      } else if (ctx.line.tokenCount > i) {
        ++i;
        // A nested IF walks every token up to the statement's end itself,
        // so its clauses are converted once, there.
        bool nested = false;
        ConvertAfterClause(ctx, i, nested);
        if (nested) return;
      } else {
        return;  // THEN or ELSE ends the line: a block IF
      }
    }
    ++i;
  }
}

const NameFilter& KeywordsActedOn() {
  static const NameFilter filter = [] {
    NameFilter words;
    AddRewritingKeywords(words);
    words.Add("THEN");
    words.Add("ELSE");
    return words;
  }();
  return filter;
}

const NameFilter& NotedWordFilter() {
  static const NameFilter filter = [] {
    NameFilter words;
    words.AddAll(NotedWords().filter);
    words.Add("LOCAL");
    return words;
  }();
  return filter;
}

bool NotedWordMatters(std::string_view word, std::string_view previous, std::string_view after) {
  // ON LOCAL ERROR loses its LOCAL; the words the notes about a
  // statement's words look for add a note.
  return (KeywordIs(word, "LOCAL") && KeywordIs(previous, "ON")) || IsOwnFunctionName(word) ||
         ExtendedOnlyWordMayNote(word, after);
}

const NameFilter& GraphicsWords() {
  static const NameFilter filter = [] {
    NameFilter words;
    AddGraphicsKeywords(words);
    return words;
  }();
  return filter;
}

namespace {

// The modes the word test's filters depend on. Bit 0: in screen 13 with
// /SCREEN13; bit 1: while the graphics stage rewrites.
constexpr unsigned kScreen13Mode = 1;
constexpr unsigned kGraphicsMode = 2;
static_assert(std::tuple_size_v<decltype(WordTestCache::entries)> > (kScreen13Mode | kGraphicsMode),
              "one cache entry for each combination of the modes");
unsigned ModesOf(const Context& ctx) {
  return (InScreen13(ctx) ? kScreen13Mode : 0) | (GraphicsStageActive(ctx) ? kGraphicsMode : 0);
}

// The modes of `ctx` and the stamps of its tables' filters: all that the
// filters are made from.
WordTestState WordTestStateOf(const Context& ctx) {
  WordTestState state;
  state.modes = ModesOf(ctx);
  state.pbOnly = ctx.run.pbOnlyNames.filter.stamp;
  state.pbOnlyFunctions = ctx.run.pbOnlyFunctionNames.filter.stamp;
  state.screen13Names = ctx.run.screen13Names.filter.stamp;
  return state;
}

// The filters for `state`, made from it and the tables of `ctx` when their
// entry does not hold them, and remembered as the last ones.
[[gnu::noinline]] const WordTestFilters& FindWordTestFilters(const Context& ctx,
                                                             const WordTestState& state,
                                                             WordTestCache& cache) {
  WordTestCacheEntry& entry = cache.entries[state.modes];
  if (!entry.made || !entry.state.SameTables(state)) {
    WordTestFilters& filters = entry.filters;
    filters.keywords = &KeywordsActedOn();
    filters.renamed = &NamesRenamedAlways();
    filters.graphics = (state.modes & kGraphicsMode) != 0 ? &GraphicsWords() : nullptr;
    filters.noted = &NotedWordFilter();
    NameFilter& words = filters.words;
    words.Clear();
    words.AddAll(*filters.keywords);
    words.AddAll(*filters.renamed);
    if (filters.graphics != nullptr) words.AddAll(*filters.graphics);
    words.AddAll(*filters.noted);
    words.AddAll(ctx.run.pbOnlyNames.filter);
    words.AddAll(ctx.run.pbOnlyFunctionNames.filter);
    if ((state.modes & kScreen13Mode) != 0) words.AddAll(ctx.run.screen13Names.filter);
    entry.made = true;
  }
  entry.state = state;
  cache.last = static_cast<int>(state.modes);
  return entry.filters;
}

}  // namespace

const WordTestFilters& WordTestFiltersFor(const Context& ctx) {
  WordTestCache& cache = ctx.run.wordTestCache;
  const WordTestState state = WordTestStateOf(ctx);
  if (cache.last >= 0) {
    const WordTestCacheEntry& last = cache.entries[static_cast<size_t>(cache.last)];
    if (last.state == state) return last.filters;
  }
  return FindWordTestFilters(ctx, state, cache);
}

}  // namespace verto
