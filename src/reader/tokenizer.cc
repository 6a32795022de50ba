#include "reader/tokenizer.h"

#include <array>
#include <string_view>

#include "convert/statement.h"
#include "core/text.h"
#include "core/token_list.h"
#include "reader/char_classes.h"
#include "reader/line_reader.h"

namespace verto {

namespace {

bool IsRelational(char c) { return ClassOf(c) == kRelational; }

// The characters that end a DATA item's plain text: ",", ":" and a quote,
// found by one look-up for each character of the item.
constexpr std::array<bool, 256> kDataItemEnds = [] {
  std::array<bool, 256> ends{};
  for (unsigned char c : std::string_view(",:\"")) ends[c] = true;
  return ends;
}();

// The index of the quote that closes the string whose opening quote is at
// 1-based `at`; npos when the string is left open, running to the ":" the
// driver put at the line's end.
size_t ClosingQuote(const std::string& text, int at) {
  const size_t quote = text.find('"', static_cast<size_t>(at));
  return quote == std::string::npos || quote + 1 >= text.size() ? std::string::npos : quote;
}

// The `length` characters of the line from 1-based `position`, upper-cased.
bool UpperTextIs(const std::string& text, int position, std::string_view word) {
  if (position < 1 || position - 1 + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (UpperChar(text[static_cast<size_t>(position) - 1 + i]) != word[i]) return false;
  }
  return true;
}

// REM at 1-based `position` starts a comment when a blank, a tab or ":"
// stands before it and no letter, digit or "." follows it: REM----, REM:
// and REM<tab> are remarks, REMARK, REM.X and REM1 are words.
bool StartsRemark(const std::string& text, int position) {
  if (position < 2 || !UpperTextIs(text, position, kRemarkWord)) return false;
  char before = text[static_cast<size_t>(position) - 2];
  if (before != ' ' && before != '\t' && before != ':') return false;
  size_t after = static_cast<size_t>(position) - 1 + kRemarkWord.size();
  if (after >= text.size()) return true;
  char c = text[after];
  return !IsLetter(c) && !IsDigit(c) && c != '.';
}

// After an operator or a statement's end no word is pending: a blank that
// follows would take a turn of the scan that does nothing, and is passed
// over here. (Blanks after "=", "," and ":" are common.)
void SkipIdleBlank(const std::string& text, ScanState& scan) {
  const size_t next = static_cast<size_t>(scan.scanPosition);  // 0-based: the character after
  if (next < text.size() && IsBlankOrTab(text[next])) ++scan.scanPosition;
}

void EndStatementAtColon(Context& ctx, ScanState& scan) {
  const std::string& text = ctx.text.sourceLineText;
  ++ctx.line.colonCount;
  if (scan.wordPending) {
    StoreToken(ctx, scan, scan.scanPosition - 1, true);
    scan.tokenStart = scan.scanPosition;
  }
  StoreToken(ctx, scan, scan.scanPosition, false);
  scan.tokenStart = scan.scanPosition + 1;
  --ctx.line.tokenCount;
  ProcessStatement(ctx, scan.statementStart, ctx.line.tokenCount);
  if (scan.scanPosition == static_cast<int>(text.size())) {
    scan.statementStart = 1;
    scan.lineDone = true;
    return;
  }
  ctx.line.tokenCount += 2;
  scan.statementStart = ctx.line.tokenCount;
  scan.wordPending = false;
  SkipIdleBlank(text, scan);
}

}  // namespace

void StoreTokenAnywhere(Context& ctx, const ScanState& scan, int position, bool advance) {
  // The token is the piece of the line from the token start to `position`.
  int length = position - scan.tokenStart + 1;
  size_t offset = 0;
  if (length > 0 && scan.tokenStart >= 1) {
    offset = static_cast<size_t>(scan.tokenStart) - 1;
  } else {
    length = 0;
  }
  auto& tokens = ctx.text.tokens;
  const size_t at = static_cast<size_t>(ctx.line.tokenCount);
  if (ctx.line.tokenCount < 0) {
    SetToken(ctx, ctx.line.tokenCount, "");  // ends the run: no token before the line
  } else if (at == tokens.size()) {
    tokens.PushPiece(offset, static_cast<size_t>(length));  // the next token of the line
  } else {
    if (at > tokens.size()) tokens.resize(at + 1);
    tokens.SetPiece(at, offset, static_cast<size_t>(length));
  }
  if (advance) ++ctx.line.tokenCount;
}

void TokenizeLine(Context& ctx, LineSource* source) {
  ScanState scan;
  scan.source = source;
  ctx.line.tokenCount = 1;
  // Index 0 is never filled: an empty entry there lets the line's tokens
  // be appended from the first on.
  if (ctx.text.tokens.empty()) ctx.text.tokens.resize(1);
  const std::string& text = ctx.text.sourceLineText;
  while (!scan.lineDone && scan.scanPosition < static_cast<int>(text.size())) {
    ++scan.scanPosition;
    const int at = scan.scanPosition;
    const char c = text[static_cast<size_t>(at) - 1];
    switch (ClassOf(c)) {
      case kOperator:
        if (scan.wordPending) {
          StoreToken(ctx, scan, at - 1, true);
          scan.tokenStart = at;
        }
        StoreToken(ctx, scan, at, true);
        scan.tokenStart = at + 1;
        scan.wordPending = false;
        SkipIdleBlank(text, scan);
        break;
      case kRelational:
        if (scan.wordPending) {
          StoreToken(ctx, scan, at - 1, true);
          scan.tokenStart = at;
        }
        if (at < static_cast<int>(text.size()) && IsRelational(text[static_cast<size_t>(at)])) {
          StoreToken(ctx, scan, at + 1, true);
          scan.tokenStart = at + 2;
          ++scan.scanPosition;
        } else {
          StoreToken(ctx, scan, at, true);
          scan.tokenStart = at + 1;
        }
        scan.wordPending = false;
        SkipIdleBlank(text, scan);
        break;
      case kBlank:
        if (scan.wordPending) {
          StoreToken(ctx, scan, at - 1, true);
          scan.tokenStart = at;
        }
        scan.wordPending = false;
        break;
      case kQuote: {
        if (scan.wordPending) {
          StoreToken(ctx, scan, at - 1, true);
          scan.tokenStart = at;
        }
        // Inside a string only the closing quote and the line's end count:
        // the scan goes straight to the closing quote, which (with what
        // follows it up to a break) ends the token.
        const size_t quote = ClosingQuote(text, at);
        if (quote == std::string::npos) {
          scan.scanPosition = static_cast<int>(text.size());
          ReadOpenString(ctx, scan);
          return;
        }
        scan.scanPosition = static_cast<int>(quote) + 1;
        scan.wordPending = true;
        break;
      }
      case kColon:
        EndStatementAtColon(ctx, scan);
        break;
      case kApostrophe:
        ReadComment(ctx, scan);
        break;
      case kUnderscore:
        ReadContinuation(ctx, scan);
        break;
      case kLetterD:
        static_assert(std::string_view(" DATA ").substr(1, 4) == kDataWord);
        if (UpperTextIs(text, at - 1, " DATA ") || UpperTextIs(text, at - 1, ":DATA ")) {
          ReadDataStatement(ctx, scan);
          break;
        }
        [[fallthrough]];
      case kLetterR:
        if (ClassOf(c) == kLetterR && StartsRemark(text, at)) {
          ReadRemark(ctx, scan);
          break;
        }
        [[fallthrough]];
      case kWord: {
        // A word character or a digit; the rest of the word changes nothing.
        scan.wordPending = true;
        const char* data = text.data();
        const size_t size = text.size();
        size_t next = static_cast<size_t>(scan.scanPosition);  // 0-based: the character after
        while (next < size && ContinuesWord(data[next])) ++next;
        scan.scanPosition = static_cast<int>(next);
        if (next < size && ClassOf(data[next]) == kBlank) {
          // A blank ends most words: it is taken here as the next turn
          // would take it, the word stored and the blank starting a token.
          StoreToken(ctx, scan, scan.scanPosition, true);
          ++scan.scanPosition;
          scan.tokenStart = scan.scanPosition;
          scan.wordPending = false;
        } else if (next < size && ClassOf(data[next]) == kOperator) {
          // So does an operator, "(" and "," most often: the word and the
          // operator are stored here as the operator's turn would store
          // them, without that turn.
          StoreToken(ctx, scan, scan.scanPosition, true);
          ++scan.scanPosition;
          scan.tokenStart = scan.scanPosition;
          StoreToken(ctx, scan, scan.scanPosition, true);
          scan.tokenStart = scan.scanPosition + 1;
          scan.wordPending = false;
          SkipIdleBlank(text, scan);
        }
        break;
      }
      case kPeriod:
        break;  // a period neither starts nor ends a token
    }
  }
}

void TokenizeData(Context& ctx, ScanState& scan) {
  const std::string& text = ctx.text.sourceLineText;
  scan.wordPending = true;
  while (scan.scanPosition < static_cast<int>(text.size())) {
    ++scan.scanPosition;
    const int at = scan.scanPosition;
    const char c = text[static_cast<size_t>(at) - 1];
    if (c == ',') {
      if (scan.wordPending) {
        StoreToken(ctx, scan, at - 1, true);
        scan.wordPending = false;
      }
      // The comma is a token of its own, a piece of the line like the items.
      scan.tokenStart = at;
      StoreToken(ctx, scan, at, true);
      scan.tokenStart = at + 1;
    } else if (c == ':') {
      ++ctx.line.colonCount;
      if (scan.wordPending) StoreToken(ctx, scan, at - 1, true);
      scan.tokenStart = at;
      StoreToken(ctx, scan, at, false);
      scan.tokenStart = at + 1;
      if (at != static_cast<int>(text.size())) {
        ++ctx.line.tokenCount;
      } else {
        --ctx.line.tokenCount;
      }
      return;
    } else if (c == '"') {
      // The string is an item up to its closing quote. One left open runs
      // to the ":" that ends the line, which then ends the statement.
      scan.tokenStart = at;
      const size_t quote = ClosingQuote(text, at);
      if (quote == std::string::npos) {
        scan.scanPosition = static_cast<int>(text.size());
        StoreToken(ctx, scan, scan.scanPosition - 1, false);
        return;
      }
      scan.scanPosition = static_cast<int>(quote) + 1;
      StoreToken(ctx, scan, scan.scanPosition, true);
      scan.tokenStart = scan.scanPosition + 1;
      scan.wordPending = false;
    } else {
      // The rest of the item up to a comma, a colon or a quote changes nothing.
      scan.wordPending = true;
      const char* data = text.data();
      const size_t size = text.size();
      size_t next = static_cast<size_t>(at);  // 0-based: the character after
      while (next < size && !kDataItemEnds[static_cast<unsigned char>(data[next])]) ++next;
      scan.scanPosition = static_cast<int>(next);
    }
  }
}

}  // namespace verto
