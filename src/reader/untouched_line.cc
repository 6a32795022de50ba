#include "reader/untouched_line.h"

#include <cstring>
#include <string>

#include "convert/statement.h"
#include "core/text.h"
#include "core/token_list.h"
#include "reader/char_classes.h"

namespace verto {

namespace {

// The tokenizer takes REM for a remark where it begins a word after a
// blank, a tab or ":" (or at the start of the line) and no letter, digit
// or "." follows it.
bool IsRemark(std::string_view text, size_t at, std::string_view word) {
  if (word.size() < 3 || !KeywordIs(word.substr(0, 3), "REM")) return false;
  if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t' && text[at - 1] != ':') return false;
  if (word.size() == 3) return true;
  const char c = word[3];
  return !IsLetter(c) && !IsDigit(c) && c != '.';
}

// The tokenizer also looks for REM and DATA after periods that begin a
// word, and asks more of what stands around DATA; any word that begins so
// and is no remark is left to it.
bool MayBeRemarkOrData(std::string_view word) {
  size_t i = 0;
  while (i < word.size() && word[i] == '.') ++i;
  std::string_view rest = word.substr(i);
  return (rest.size() >= 3 && KeywordIs(rest.substr(0, 3), "REM")) ||
         (rest.size() >= 4 && KeywordIs(rest.substr(0, 4), "DATA"));
}

// A comment that begins (after blanks and tabs) with "$" may name a
// metacommand, which is rewritten.
bool MayBeMetacommand(std::string_view comment) {
  size_t k = 0;
  while (k < comment.size() && IsBlankOrTab(comment[k])) ++k;
  return k < comment.size() && comment[k] == '$';
}

// How a line fares under the statement conversion.
enum class Verdict { kConverted, kAlone, kRemark };

// The tokens of a line that the expression pass only renames: where each
// token begins and ends in the line, and where its new text ends in
// `texts`, which holds them one after the other.
struct Renames {
  static constexpr int kMost = 8;
  struct Rename {
    size_t from, to, textEnd;
  } items[kMost];
  int count = 0;
  std::string texts;
};

// Adds the rename of the word from `start` to `stop` of `text` (its keyword
// form `keyword`) to `renames`; false when the copy cannot make it.
bool AddRename(const StatementWordTest& test, std::string_view text, const char* start,
               const char* stop, std::string_view previous, std::string_view keyword,
               Renames& renames) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // The word's token: the blanks before it and the word, and at the start
  // of the line the blank the tokenizer puts first. Periods alone before
  // the blanks begin no token: they join the word's.
  if (renames.count == Renames::kMost ||
      (!previous.empty() && previous.find_first_not_of('.') == std::string_view::npos)) {
    return false;
  }
  const char* from = start;
  while (from > begin && IsBlankOrTab(from[-1])) --from;
  std::string token = from == begin ? " " : "";
  token.append(from, static_cast<size_t>(stop - from));
  // The token after it, by its first character: the ":" that ends the
  // line, and the one the tokenizer puts before a comment while it
  // converts the statement before it.
  const char* q = stop;
  while (q < end && IsBlankOrTab(*q)) ++q;
  const bool statementEnds = q == end || *q == '\'';
  const std::string_view next = statementEnds ? std::string_view(":") : std::string_view(stop, 1);
  const size_t textStart = renames.texts.size();
  if (!test.Renamed(keyword, token, next, renames.texts)) return false;
  // The writer leaves out the blanks before the first token.
  if (from == begin) {
    size_t blanksEnd = textStart;
    while (blanksEnd < renames.texts.size() && renames.texts[blanksEnd] == ' ') ++blanksEnd;
    renames.texts.erase(textStart, blanksEnd - textStart);
  }
  renames.items[renames.count++] = {static_cast<size_t>(from - begin),
                                    static_cast<size_t>(stop - begin), renames.texts.size()};
  return true;
}

// Whether the statement conversion leaves every word of the line alone, or
// only renames some (`renames`); kRemark when it leaves them alone and a
// REM at `remark` begins the comment. The words are the runs of word
// characters outside strings and the comment, found by the tokenizer's
// character classes: each token that begins with a letter or "$" is such a
// run, with the blanks before it (a string also takes the word characters
// after it, which are judged here as a run of their own). The check is on
// the safe side: it may find a word where the tokenizer sees none, never
// the other way round.
Verdict JudgeWords(const Context& ctx, std::string_view text, size_t& remark, Renames& renames) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const StatementWordTest test(ctx);
  // Room for the keyword form of a word, which the test makes only for the
  // few words it has to look up. The line is no longer than kLiteralLimit
  // (CopyUntouchedLine checks that first), so any word fits.
  char upper[kLiteralLimit];
  std::string_view previous;  // the word before, with only blanks between
  const char* p = begin;
  while (p < end) {
    if (*p == ' ') {  // the commonest character between words
      ++p;
      continue;
    }
    switch (ClassOf(*p)) {
      case kBlank:
        ++p;
        break;
      case kOperator:
      case kRelational:
      case kColon:
        ++p;
        previous = {};
        break;
      case kQuote: {
        const void* close = std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1));
        if (close == nullptr) return Verdict::kConverted;  // a string left open
        p = static_cast<const char*>(close) + 1;
        previous = {};
        break;
      }
      case kApostrophe:
        // The rest of the line is a comment.
        return MayBeMetacommand(text.substr(static_cast<size_t>(p + 1 - begin)))
                   ? Verdict::kConverted
                   : Verdict::kAlone;
      case kUnderscore:
        return Verdict::kConverted;  // the line continues on the next one
      default: {
        const char* const start = p;
        do {
          ++p;
        } while (p < end && ContinuesWord(*p));
        const std::string_view word(start, static_cast<size_t>(p - start));
        const char initial = UpperChar(*start);
        const size_t at = static_cast<size_t>(start - begin);
        if (initial == 'R' && IsRemark(text, at, word)) {
          // "REM" becomes an apostrophe and two blanks, and the rest of
          // the line is its comment.
          if (renames.count > 0 || MayBeMetacommand(text.substr(at + 3))) {
            return Verdict::kConverted;
          }
          remark = at;
          return Verdict::kRemark;
        }
        if ((initial == 'R' || initial == 'D' || initial == '.') && MayBeRemarkOrData(word)) {
          return Verdict::kConverted;
        }
        const std::string_view after(p, static_cast<size_t>(end - p));
        const WordFate fate = IsLetter(initial) || initial == '$'
                                  ? test.Fate(word, previous, after, upper)
                                  : WordFate::kAlone;
        if (fate == WordFate::kConverted) return Verdict::kConverted;
        if (fate == WordFate::kRenamed &&
            !AddRename(test, text, start, p, previous, std::string_view(upper, word.size()), renames)) {
          return Verdict::kConverted;
        }
        previous = word;
        break;
      }
    }
  }
  return Verdict::kAlone;
}

}  // namespace

bool CopyUntouchedLine(Context& ctx, std::string_view indentation, std::string_view text) {
  // The writer joins the tokens of a line as they stand unless the line is
  // too long or holds a string literal too long (no longer than the line).
  if (text.size() > kLiteralLimit || indentation.size() + text.size() > kLineLimit) return false;
  // Periods at the end of a line that follow no word join the ":" that the
  // tokenizer puts after the line, and are not written with it.
  if (text.back() == '.') return false;
  // Inside a TYPE block every statement is judged by its first word.
  if (ctx.inTypeBlock != 0 || ctx.dropRegTypeBlock != 0) return false;
  size_t remark = 0;
  Renames renames;
  switch (JudgeWords(ctx, text, remark, renames)) {
    case Verdict::kConverted:
      return false;
    case Verdict::kAlone:
      if (renames.count == 0) {
        EmitCodeLine(ctx, indentation, text);
        return true;
      }
      break;
    case Verdict::kRemark: {
      std::string& line = ctx.writerLine;
      line.assign(text);
      line.replace(remark, 3, "'  ");
      EmitCodeLine(ctx, indentation, line);
      return true;
    }
  }
  // The line with its renamed tokens, when it still fits.
  std::string& line = ctx.writerLine;
  line.clear();
  size_t done = 0;
  size_t textStart = 0;
  for (int k = 0; k < renames.count; ++k) {
    const Renames::Rename& rename = renames.items[k];
    line.append(text, done, rename.from - done);
    line.append(renames.texts, textStart, rename.textEnd - textStart);
    done = rename.to;
    textStart = rename.textEnd;
  }
  line.append(text, done, std::string_view::npos);
  if (indentation.size() + line.size() > kLineLimit) return false;
  EmitCodeLine(ctx, indentation, line);
  return true;
}

}  // namespace verto
