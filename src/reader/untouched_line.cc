#include "reader/untouched_line.h"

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
bool IsRemark(std::string_view text, size_t at, std::string_view upper) {
  if (!StartsWith(upper, "REM")) return false;
  if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t' && text[at - 1] != ':') return false;
  if (upper.size() == 3) return true;
  const char c = upper[3];
  return !IsLetter(c) && !IsDigit(c) && c != '.';
}

// The tokenizer also looks for REM and DATA after periods that begin a
// word, and asks more of what stands around DATA; any word (in upper case)
// that begins so and is no remark is left to it.
bool MayBeRemarkOrData(std::string_view upper) {
  size_t i = 0;
  while (i < upper.size() && upper[i] == '.') ++i;
  std::string_view rest = upper.substr(i);
  return StartsWith(rest, "REM") || StartsWith(rest, "DATA");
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

// Whether the statement conversion leaves every word of the line alone;
// kRemark when it does and a REM at `remark` begins the comment. The words
// are the runs of word characters outside strings and the comment, found
// by the tokenizer's character classes: each token that begins with a
// letter or "$" is such a run (a token also takes the blanks before it,
// and a string the word characters after it, which are judged here as a
// run of their own). The check is on the safe side: it may find a word
// where the tokenizer sees none, never the other way round.
Verdict JudgeWords(const Context& ctx, std::string_view text, size_t& remark) {
  const size_t n = text.size();
  // Each word in upper case, in one of two buffers so that the word
  // before it is at hand. The line is no longer than kLiteralLimit
  // (CopyUntouchedLine checks that first), so any word fits.
  char buffers[2][kLiteralLimit];
  int current = 0;
  const StatementWordTest test(ctx);
  std::string_view previous;
  size_t i = 0;
  while (i < n) {
    switch (ClassOf(text[i])) {
      case kBlank:
        ++i;
        break;
      case kOperator:
      case kRelational:
      case kColon:
        ++i;
        previous = {};
        break;
      case kQuote: {
        size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) return Verdict::kConverted;  // a string left open
        i = close + 1;
        previous = {};
        break;
      }
      case kApostrophe:
        // The rest of the line is a comment.
        return MayBeMetacommand(text.substr(i + 1)) ? Verdict::kConverted : Verdict::kAlone;
      case kUnderscore:
        return Verdict::kConverted;  // the line continues on the next one
      default: {
        const size_t start = i;
        char* upper = buffers[current];
        size_t length = 0;
        do {
          upper[length++] = UpperChar(text[i++]);
        } while (i < n && ContinuesWord(text[i]));
        const std::string_view word(upper, length);
        const char initial = word[0];
        if (initial == 'R' && IsRemark(text, start, word)) {
          // "REM" becomes an apostrophe and two blanks, and the rest of
          // the line is its comment.
          if (MayBeMetacommand(text.substr(start + 3))) return Verdict::kConverted;
          remark = start;
          return Verdict::kRemark;
        }
        if ((initial == 'R' || initial == 'D' || initial == '.') && MayBeRemarkOrData(word)) {
          return Verdict::kConverted;
        }
        if ((IsLetter(initial) || initial == '$') && test.MayChange(word, previous, text.substr(i))) {
          return Verdict::kConverted;
        }
        previous = word;
        current = 1 - current;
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
  switch (JudgeWords(ctx, text, remark)) {
    case Verdict::kConverted:
      return false;
    case Verdict::kAlone:
      EmitCodeLine(ctx, indentation, text);
      return true;
    case Verdict::kRemark: {
      std::string& line = ctx.writerLine;
      line.assign(text);
      line.replace(remark, 3, "'  ");
      EmitCodeLine(ctx, indentation, line);
      return true;
    }
  }
  return false;
}

}  // namespace verto
