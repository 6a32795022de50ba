#include "reader/untouched_line.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "convert/statement.h"
#include "core/text.h"
#include "core/token_list.h"
#include "reader/char_classes.h"
#include "reader/source_line.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verto {

namespace {

constexpr char kCtrlZ = 26;

// The tokenizer takes REM for a remark where it begins a word after a
// blank, a tab or ":" (or at the start of the line) and no letter, digit
// or "." follows it.
bool IsRemark(std::string_view text, size_t at, std::string_view word) {
  const size_t n = kRemarkWord.size();
  if (word.size() < n || !KeywordIs(word.substr(0, n), kRemarkWord)) return false;
  if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t' && text[at - 1] != ':') return false;
  if (word.size() == n) return true;
  const char c = word[n];
  return !IsLetter(c) && !IsDigit(c) && c != '.';
}

// The tokenizer also looks for REM and DATA after periods that begin a
// word, and asks more of what stands around DATA; any word that begins so
// and is no remark is left to it.
bool MayBeRemarkOrData(std::string_view word) {
  size_t i = 0;
  while (i < word.size() && word[i] == '.') ++i;
  std::string_view rest = word.substr(i);
  return (rest.size() >= kRemarkWord.size() &&
          KeywordIs(rest.substr(0, kRemarkWord.size()), kRemarkWord)) ||
         (rest.size() >= kDataWord.size() && KeywordIs(rest.substr(0, kDataWord.size()), kDataWord));
}

// How a line fares under the statement conversion.
// kComment: as kAlone, and the line ends in an apostrophe's comment. The
// values the copy takes as they stand come last.
enum class Verdict { kConverted, kRemark, kAlone, kComment };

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

  void Clear() {
    count = 0;
    texts.clear();
  }
};

// The bytes that end a line where the walk below stands: CR and LF, and
// Ctrl-Z, which may end the text (the reader decides). Such a byte follows
// every line the walk reads, as a sentinel where it has to, so that its
// loops need no test of the line's end.
constexpr bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }

// The first CR, LF or Ctrl-Z from `from` on and before `limit`, or `limit`;
// with `kQuoteToo` the first '"' too (where a string closes, or the line
// ends with it open). Sixteen bytes are compared at a time where sixteen
// are left before `limit`.
template <bool kQuoteToo>
const char* FindStop(const char* from, const char* limit) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  for (; limit - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                                 _mm_cmpeq_epi8(bytes, ctrlZ));
    if constexpr (kQuoteToo) stops = _mm_or_si128(stops, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')));
    const auto hits = static_cast<uint32_t>(_mm_movemask_epi8(stops));
    if (hits != 0) return from + std::countr_zero(hits);
  }
#endif
  while (from < limit && !IsLineEnd(*from) && !(kQuoteToo && *from == '"')) ++from;
  return from;
}

// A line on its way through JudgeLine: from `begin` (its first character
// that is no blank or tab) to the first line-end byte, which stands at
// `limit` at the latest; the end, once a rare case below asks for it; and
// what the rare cases need.
struct LineScan {
  const char* begin;
  const char* limit;
  const StatementWordTest& test;
  size_t& remark;
  Renames& renames;
  const char* end = nullptr;      // the line-end byte, once looked for
  const char* trimmed = nullptr;  // the end without the blanks and tabs before it

  // The walk is past `from`, which no line-end byte stands before.
  const char* End(const char* from) {
    if (end == nullptr) end = FindStop<false>(from, limit);
    return end;
  }
  const char* End() { return End(begin); }
  const char* Trimmed(const char* from) {
    if (trimmed == nullptr) {
      trimmed = End(from);
      while (trimmed > begin && IsBlankOrTab(trimmed[-1])) --trimmed;
    }
    return trimmed;
  }
  // The rest of the line from `from` (which is not past its end), without
  // the blanks and tabs at its end.
  std::string_view Rest(const char* from) {
    const char* const stop = Trimmed(from);
    return std::string_view(from, from < stop ? static_cast<size_t>(stop - from) : 0);
  }
};

// The text after a word that ends at `stop`, for the word test.
struct RestOfLine {
  LineScan& scan;
  const char* stop;

  std::string_view operator()() const { return scan.Rest(stop); }
  // The walk reads up to a line-end byte, which stops this too.
  std::string_view Next() const {
    const char* q = stop;
    while (IsBlankOrTab(*q)) ++q;
    return std::string_view(q, IsLineEnd(*q) ? 0 : 1);
  }
};

// A comment that begins (after blanks and tabs) at `from` with "$" may name
// a metacommand, which is rewritten.
bool MayBeMetacommandAt(const char* from) {
  while (IsBlankOrTab(*from)) ++from;
  return *from == '$';
}

// Adds the rename of the word from `start` to `stop` (its keyword form
// `keyword`) to `renames`; false when the copy cannot make it.
bool AddRename(const LineScan& scan, const char* start, const char* stop,
               std::string_view previous, std::string_view keyword, Renames& renames) {
  const char* const begin = scan.begin;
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
  while (IsBlankOrTab(*q)) ++q;
  // A period there begins no token and ends none, which the tokenizer is
  // left to sort out.
  if (*q == '.') return false;
  const bool statementEnds = IsLineEnd(*q) || *q == '\'';
  const std::string_view next = statementEnds ? std::string_view(":") : std::string_view(stop, 1);
  const size_t textStart = renames.texts.size();
  if (!scan.test.Renamed(keyword, token, next, renames.texts)) return false;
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

// The word from `start` to `stop` when only blanks and tabs stand between
// its end and `next`, the start of the word after it; "" otherwise (and
// when there is no word before).
std::string_view WordBefore(const char* start, const char* stop, const char* next) {
  if (start == nullptr) return {};
  for (const char* q = stop; q < next; ++q) {
    if (!IsBlankOrTab(*q)) return {};
  }
  return std::string_view(start, static_cast<size_t>(stop - start));
}

// The characters that stand between words and are passed over: blanks,
// tabs, operators, relational operators and ":".
inline constexpr std::array<bool, 256> kBetweenWords =
    CharsOfClasses({kBlank, kOperator, kRelational, kColon});

// The characters that leave a word being collected as it is
// (ContinuesWord), but for the line-end bytes, which end it here.
constexpr std::array<bool, 256> MakeInWord() {
  std::array<bool, 256> chars = kContinuesWord;
  chars['\r'] = chars['\n'] = chars[static_cast<unsigned char>(kCtrlZ)] = false;
  return chars;
}
inline constexpr std::array<bool, 256> kInWord = MakeInWord();

// What the walk below does with a run of characters that are not between
// words, told by its first character in one look-up (made from the
// character classes): a string, a comment, a continuation and the line's
// end end the run; a word that begins with R, D or "." is asked about REM
// and DATA; a word that begins with a letter or "$" is asked about as a
// name or keyword. The values are ordered so that each test is one
// comparison.
enum RunStart : uint8_t {
  kOtherWord,       // digits and other characters
  kPeriodWord,      // "." first: REM or DATA may follow
  kLetterDOrRWord,  // D or R first: REM or DATA, and a name
  kNameWord,        // another letter, or "$"
  kStringRun,
  kCommentRun,
  kContinuationRun,
  kLineEndRun,
};

constexpr std::array<uint8_t, 256> MakeRunStarts() {
  std::array<uint8_t, 256> starts{};
  for (size_t c = 0; c < starts.size(); ++c) {
    const char ch = static_cast<char>(c);
    switch (kCharClasses[c]) {
      case kQuote:
        starts[c] = kStringRun;
        break;
      case kApostrophe:
        starts[c] = kCommentRun;
        break;
      case kUnderscore:
        starts[c] = kContinuationRun;
        break;
      case kPeriod:
        starts[c] = kPeriodWord;
        break;
      case kLetterD:
      case kLetterR:
        starts[c] = kLetterDOrRWord;
        break;
      default:
        starts[c] = IsLetter(ch) || ch == '$' ? kNameWord : kOtherWord;
        break;
    }
    if (IsLineEnd(ch)) starts[c] = kLineEndRun;
  }
  return starts;
}
inline constexpr std::array<uint8_t, 256> kRunStarts = MakeRunStarts();

// Whether `word` (no blanks in it) begins with `keyword` in any letter
// case.
inline bool BeginsWithKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    if (UpperChar(word[i]) != keyword[i]) return false;
  }
  return true;
}

// For a word that begins with D or R: false when JudgeRemarkOrData
// leaves the line to the rest of the walk, which is when the word begins
// with neither DATA nor REM.
inline bool MayBeginDataOrRemark(std::string_view word) {
  return BeginsWithKeyword(word, UpperChar(word[0]) == kDataWord[0] ? kDataWord : kRemarkWord);
}

// For a word that begins with R, D or "." (from `start` to `stop`): true
// when it settles the line's verdict, which `verdict` receives (a REM that
// begins the comment, or a word the tokenizer may take for REM or DATA).
[[gnu::noinline]] bool JudgeRemarkOrData(LineScan& scan, const char* start, const char* stop,
                                         Verdict& verdict) {
  const uint8_t kind = ClassOf(*start);
  // Most words that begin with D or R (DIM, DO, RETURN, READ) begin
  // neither DATA nor REM: told first, before anything else is asked.
  if (kind != kPeriod &&
      !MayBeginDataOrRemark(std::string_view(start, static_cast<size_t>(stop - start)))) {
    return false;
  }
  const std::string_view word(start, static_cast<size_t>(stop - start));
  const size_t at = static_cast<size_t>(start - scan.begin);
  if (kind == kLetterR && IsRemark(std::string_view(scan.begin, at), at, word)) {
    // "REM" becomes an apostrophe and two blanks, and the rest of the line
    // is its comment.
    if (scan.renames.count > 0 || MayBeMetacommandAt(start + kRemarkWord.size())) {
      verdict = Verdict::kConverted;
    } else {
      scan.remark = at;
      verdict = Verdict::kRemark;
    }
    return true;
  }
  verdict = Verdict::kConverted;
  // Periods alone begin no token: they join the next one (a ":" or THEN
  // among them, which then ends no statement), which the tokenizer is
  // left to sort out.
  if (kind == kPeriod && word.find_first_not_of('.') == std::string_view::npos) return true;
  return MayBeRemarkOrData(word);
}

// For a word (from `start` to `stop`, its filter bit `bit`) that the word
// test's filters let through, the word before it ending at `lastStop`:
// false when the statement conversion may do more than rename it, which it
// adds to the renames.
[[gnu::noinline]] bool JudgeWord(LineScan& scan, const char* lastStart, const char* lastStop,
                                 const char* start, const char* stop, unsigned bit) {
  const std::string_view word(start, static_cast<size_t>(stop - start));
  // Room for the keyword form of the word. A longer word makes the line
  // longer than the copy takes.
  char upper[kLiteralLimit];
  if (word.size() > sizeof upper) return false;
  const std::string_view previous = WordBefore(lastStart, lastStop, start);
  const WordFate fate = scan.test.Fate(word, bit, previous, RestOfLine{scan, stop}, upper);
  if (fate == WordFate::kConverted) return false;
  return fate == WordFate::kAlone ||
         AddRename(scan, start, stop, previous, std::string_view(upper, word.size()),
                   scan.renames);
}

// Whether the statement conversion leaves every word of the line that
// begins at `scan.begin` alone (kAlone, kComment), or only renames some
// (`renames`); kRemark when it leaves them alone and a REM at `remark`
// begins the comment. The
// line is read up to its first line-end byte, which `scan.end` receives
// when the verdict is not kConverted: the verdict is the line's only when
// that is where it ends. The words are the runs of word characters
// outside strings and the comment, found by the tokenizer's character
// classes: each token that begins with a letter or "$" is such a run, with
// the blanks before it. A string also takes the word characters right
// after it into its token, which the expression pass and the dispatcher
// pass over: such a run is judged only for REM and DATA. The check is on
// the safe side: it may find a word where the tokenizer sees none, never
// the other way round, and renames only the words the tokenizer cuts as
// they are. One walk finds the words and the line's end: the loops over
// the characters between words and over a word stop at the line-end byte
// as at any other character that ends them.
[[gnu::noinline]] Verdict JudgeLine(LineScan& scan) {
  const StatementWordTest& test = scan.test;
  // The last word, which the test asks for only when it looks a word up
  // (a blank or a tab may stand between, nothing else).
  const char* lastStart = nullptr;
  const char* lastStop = nullptr;
  const char* stringEnd = nullptr;  // the character after the last string
  const char* p = scan.begin;
  for (;;) {
    // Written so that the loop is one test and one jump a character.
    if (kBetweenWords[static_cast<unsigned char>(*p)]) {
      do {
        ++p;
      } while (kBetweenWords[static_cast<unsigned char>(*p)]);
    }
    const uint8_t run = kRunStarts[static_cast<unsigned char>(*p)];
    if (run >= kStringRun) [[unlikely]] {
      if (run == kStringRun) {
        p = FindStop<true>(p + 1, scan.limit);
        if (*p != '"') return Verdict::kConverted;  // a string left open
        ++p;
        stringEnd = p;
        continue;
      }
      if (run == kLineEndRun) {
        scan.end = p;
        return Verdict::kAlone;
      }
      if (run == kCommentRun) {
        // The rest of the line is a comment.
        if (MayBeMetacommandAt(p + 1)) return Verdict::kConverted;
        scan.End(p);
        return Verdict::kComment;
      }
      return Verdict::kConverted;  // the line continues on the next one
    }
    // A word.
    const char* const start = p;
    do {
      ++p;
    } while (kInWord[static_cast<unsigned char>(*p)]);
    Verdict verdict;
    if ((run == kPeriodWord || run == kLetterDOrRWord) &&
        JudgeRemarkOrData(scan, start, p, verdict)) {
      if (verdict != Verdict::kConverted) scan.End(p);
      return verdict;
    }
    if (start == stringEnd) {
      // Right after a string the word joins the string's token, which is no
      // name and no keyword; nor is it a word before the next one.
      lastStart = nullptr;
      continue;
    }
    unsigned bit = 0;
    if (run >= kLetterDOrRWord &&
        test.MayMatter(std::string_view(start, static_cast<size_t>(p - start)), bit) &&
        !JudgeWord(scan, lastStart, lastStop, start, p, bit)) {
      return Verdict::kConverted;
    }
    lastStart = start;
    lastStop = p;
  }
}

// False when the line (with `indentation`, `text` trimmed and not empty)
// is cut into tokens whatever its words, in any state; `comment`: it ends
// in an apostrophe's comment, which the tokenizer takes whole.
inline bool MayCopyText(std::string_view indentation, std::string_view text, bool comment) {
  // The writer joins the tokens of a line as they stand unless the line is
  // too long or holds a string literal too long (no longer than the line).
  if (text.size() > kLiteralLimit || indentation.size() + text.size() > kLineLimit) return false;
  // Periods at the end of a line that follow no word join the ":" that the
  // tokenizer puts after the line, and are not written with it; in a
  // comment they are the comment's.
  return text.back() != '.' || comment;
}

// Whether the state of `ctx` lets the copy take any line: inside a TYPE
// block every statement is judged by its first word.
bool MayCopyIn(const Context& ctx) {
  return !ctx.program.inTypeBlock && !ctx.program.dropRegTypeBlock;
}

// Writes a line that MayCopyText let through and JudgeLine judged as the
// writer would write it; false (nothing written) when the line is to be
// cut into tokens after all.
bool WriteJudgedLine(Context& ctx, std::string_view indentation, std::string_view text,
                     Verdict verdict, size_t remark, const Renames& renames) {
  switch (verdict) {
    case Verdict::kConverted:
      return false;
    case Verdict::kAlone:
    case Verdict::kComment:
      if (renames.count == 0) {
        EmitCopiedLine(ctx, indentation, text);
        return true;
      }
      break;
    case Verdict::kRemark: {
      std::string& line = ctx.text.writerLine;
      line.assign(text);
      line.replace(remark, kRemarkWord.size(), "'  ");
      EmitCodeLine(ctx, indentation, line);
      return true;
    }
  }
  // The line with its renamed tokens, when it still fits.
  std::string& line = ctx.text.writerLine;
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

}  // namespace

CopiedLines CopyUntouchedLines(Context& ctx, std::string_view bytes, size_t flushBytes) {
  CopiedLines copied;
  if (!MayCopyIn(ctx)) return copied;
  // Nothing a copied line does changes what the test asks: its filters
  // are looked up once for all the lines.
  const StatementWordTest test(ctx);
  OutputLines& out = ctx.file.outputLines;
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();  // a line-end byte stands there
  // Lines that come out as they stand, CR LF included, are added as one
  // piece of the source's bytes when a line that does not breaks the run,
  // or when the run holds kRunMost lines (so that the output lines the
  // loop below counts towards `flushBytes` are never far behind).
  constexpr size_t kRunMost = 256;
  size_t runCount = 0;
  const char* runStart = begin;
  // Adds the run, which is not empty (asked so at each call: most lines
  // break no run, and most runs are of one line when the source's lines
  // end in LF).
  const auto addRun = [&](const char* runEnd) {
    out.AddLines(std::string_view(runStart, static_cast<size_t>(runEnd - runStart)), runCount);
    runCount = 0;
  };
  size_t remark = 0;
  Renames renames;  // kept from line to line, emptied for each
  LineScan scan{begin, end, test, remark, renames};
  long lines = 0;
  long textLines = 0;  // lines not blank
  const char* p = begin;
  while (p < end && out.bytes() < flushBytes) {
    const char* first = p;
    while (IsBlankOrTab(*first)) ++first;
    // Texts are added only with a rename, or for a line the run stops at.
    if (renames.count > 0) renames.Clear();
    scan.begin = first;
    scan.end = nullptr;
    scan.trimmed = nullptr;
    Verdict verdict = Verdict::kAlone;
    if (IsLineEnd(*first)) {
      scan.end = first;
    } else {
      verdict = JudgeLine(scan);
    }
    // A line not whole in the bytes (a CR last: an LF may follow), or one
    // that holds a Ctrl-Z, is left to the reader.
    const char* const lineEnd = scan.End();
    if (lineEnd == end || *lineEnd == kCtrlZ || (*lineEnd == '\r' && lineEnd + 1 == end)) break;
    const bool crLf = *lineEnd == '\r' && lineEnd[1] == '\n';
    const char* const next = lineEnd + (crLf ? 2 : 1);
    if (first == lineEnd) {
      // A blank line becomes a line of one blank (as TokenizeSourceLine
      // writes it).
      if (runCount > 0) addRun(p);
      out.Add(" ");
    } else {
      const char* const stop = scan.Trimmed(first);
      const std::string_view indentation(p, static_cast<size_t>(first - p));
      const std::string_view text(first, static_cast<size_t>(stop - first));
      // What CopyUntouchedLine does, with the filters it asks looked up
      // once (and the TYPE block asked above); a line it would not copy
      // is cut into tokens.
      if (verdict == Verdict::kConverted ||
          !MayCopyText(indentation, text, verdict == Verdict::kComment)) {
        copied.next = std::string_view(p, static_cast<size_t>(lineEnd - p));
        copied.nextBytes = static_cast<size_t>(next - p);
        break;
      }
      if (verdict >= Verdict::kAlone && renames.count == 0 && text[0] != ':') {
        if (crLf && stop == lineEnd) {
          if (runCount == kRunMost) addRun(p);
          if (runCount == 0) runStart = p;
          ++runCount;
        } else {
          if (runCount > 0) addRun(p);
          // The bytes up to the sentinel may be read.
          out.AddLine(std::string_view(p, static_cast<size_t>(stop - p)),
                      static_cast<size_t>(end + 1 - p));
        }
      } else {
        if (runCount > 0) addRun(p);
        if (!WriteJudgedLine(ctx, indentation, text, verdict, remark, renames)) {
          copied.next = std::string_view(p, static_cast<size_t>(lineEnd - p));
          copied.nextBytes = static_cast<size_t>(next - p);
          break;
        }
      }
      ++textLines;
    }
    ++lines;
    p = next;
  }
  if (runCount > 0) addRun(p);
  copied.bytes = static_cast<size_t>(p - begin);
  copied.lines = lines;
  ctx.file.lineCounter += textLines;
  if (lines > 0) {
    // What TokenizeSourceLine leaves after such lines.
    ctx.line = LineState();
    if (textLines > 0) ctx.text.tokens.clear();
  }
  return copied;
}

bool CopyUntouchedLine(Context& ctx, std::string_view indentation, std::string_view text) {
  // The lines no walk can make copied (MayCopyText asks the walk only
  // about the period at the end).
  if (!MayCopyIn(ctx) || !MayCopyText(indentation, text, true)) return false;
  // The walk reads up to a line-end byte: it reads a copy of the text with
  // one after it (the text is cut into tokens from the line itself when
  // the copy does not take it, and its text then replaces this one).
  std::string& line = ctx.text.sourceLineText;
  line.assign(text);
  line.push_back('\n');
  size_t remark = 0;
  Renames renames;
  const StatementWordTest test(ctx);
  LineScan scan{line.data(), line.data() + text.size(), test, remark, renames};
  const Verdict verdict = JudgeLine(scan);
  // A Ctrl-Z inside the line (an ordinary byte there) ends the walk before
  // the line's end: the line is left to the tokenizer.
  if (verdict != Verdict::kConverted && scan.End() != scan.limit) return false;
  if (!MayCopyText(indentation, text, verdict == Verdict::kComment)) return false;
  return WriteJudgedLine(ctx, indentation, std::string_view(line.data(), text.size()), verdict,
                         remark, renames);
}

}  // namespace verto
