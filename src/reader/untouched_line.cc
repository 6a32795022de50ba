#include "reader/untouched_line.h"

#include "convert/statement.h"
#include "core/text.h"
#include "core/token_list.h"
#include "reader/char_classes.h"

namespace verto {

namespace {

// The tokenizer looks for REM and DATA where it begins a word, after any
// periods, and asks more of what stands around them; any word (in upper
// case) that begins so is left to it.
bool MayBeRemarkOrData(std::string_view upper) {
  size_t i = 0;
  while (i < upper.size() && upper[i] == '.') ++i;
  std::string_view rest = upper.substr(i);
  return StartsWith(rest, "REM") || StartsWith(rest, "DATA");
}

// Whether the statement conversion leaves every word of the line alone.
// The words are the runs of word characters outside strings and the
// comment, found by the tokenizer's character classes: each token that
// begins with a letter or "$" is such a run (a token also takes the blanks
// before it, and a string the word characters after it, which are judged
// here as a run of their own). The check is on the safe side: it may find
// a word where the tokenizer sees none, never the other way round.
bool WordsLeaveLineAlone(const Context& ctx, std::string_view text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    switch (ClassOf(text[i])) {
      case kBlank:
      case kOperator:
      case kRelational:
      case kColon:
        ++i;
        break;
      case kQuote: {
        size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) return false;  // a string left open
        i = close + 1;
        break;
      }
      case kApostrophe: {
        // The rest of the line is a comment; one that names a metacommand
        // may be rewritten.
        size_t k = i + 1;
        while (k < n && IsBlankOrTab(text[k])) ++k;
        return k == n || text[k] != '$';
      }
      case kUnderscore:
        return false;  // the line continues on the next one
      default: {
        // The word in upper case. The line is no longer than kLiteralLimit
        // (CopyUntouchedLine checks that first), so any word fits.
        char upper[kLiteralLimit];
        size_t length = 0;
        do {
          upper[length++] = UpperChar(text[i++]);
        } while (i < n && ContinuesWord(text[i]));
        const std::string_view word(upper, length);
        if (MayBeRemarkOrData(word)) return false;
        if ((IsLetter(word[0]) || word[0] == '$') &&
            WordMayChangeStatement(ctx, word, text.substr(i))) {
          return false;
        }
        break;
      }
    }
  }
  return true;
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
  if (!WordsLeaveLineAlone(ctx, text)) return false;
  EmitCodeLine(ctx, indentation, text);
  return true;
}

}  // namespace verto
