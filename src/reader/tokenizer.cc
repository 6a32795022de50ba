#include "reader/tokenizer.h"

#include "core/text.h"
#include "core/token_list.h"
#include "reader/line_reader.h"
#include "reader/statement.h"

namespace verto {

namespace {

bool IsOperator(char c) {
  switch (c) {
    case ';': case ',': case '(': case ')': case '+': case '-':
    case '*': case '/': case '\\': case '^':
      return true;
    default:
      return false;
  }
}

bool IsRelational(char c) { return c == '<' || c == '>' || c == '='; }

// The `length` characters of the line from 1-based `position`, upper-cased.
bool UpperTextIs(const std::string& text, int position, std::string_view word) {
  if (position < 1 || position - 1 + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (UpperChar(text[static_cast<size_t>(position) - 1 + i]) != word[i]) return false;
  }
  return true;
}

void EndStatementAtColon(Context& ctx, ScanState& scan) {
  const std::string& text = ctx.sourceLineText;
  ++ctx.colonCount;
  if (scan.wordPending) {
    StoreToken(ctx, scan, scan.scanPosition - 1, true);
    scan.tokenStart = scan.scanPosition;
  }
  StoreToken(ctx, scan, scan.scanPosition, false);
  scan.tokenStart = scan.scanPosition + 1;
  --ctx.tokenCount;
  ProcessStatement(ctx, scan.statementStart, ctx.tokenCount);
  if (scan.scanPosition == static_cast<int>(text.size())) {
    scan.statementStart = 1;
    scan.lineDone = true;
    return;
  }
  ctx.tokenCount += 2;
  scan.statementStart = ctx.tokenCount;
  scan.wordPending = false;
}

}  // namespace

void StoreToken(Context& ctx, ScanState& scan, int position, bool advance) {
  const std::string& text = ctx.sourceLineText;
  int length = position - scan.tokenStart + 1;
  std::string token;
  if (length > 0 && scan.tokenStart >= 1) {
    token = text.substr(static_cast<size_t>(scan.tokenStart) - 1, static_cast<size_t>(length));
  }
  SetToken(ctx, ctx.tokenCount, std::move(token));
  if (advance) ++ctx.tokenCount;
}

void TokenizeLine(Context& ctx) {
  ScanState scan;
  ctx.tokenCount = 1;
  const std::string& text = ctx.sourceLineText;
  while (!scan.lineDone && scan.scanPosition < static_cast<int>(text.size())) {
    ++scan.scanPosition;
    const int at = scan.scanPosition;
    const char c = text[static_cast<size_t>(at) - 1];
    if (scan.inString) {
      if (at == static_cast<int>(text.size())) {
        ReadOpenString(ctx, scan);
        return;
      }
      if (c == '"') {
        scan.wordPending = true;
        scan.inString = false;
      }
      continue;
    }
    if (IsOperator(c)) {
      if (scan.wordPending) {
        StoreToken(ctx, scan, at - 1, true);
        scan.tokenStart = at;
      }
      StoreToken(ctx, scan, at, true);
      scan.tokenStart = at + 1;
      scan.wordPending = false;
    } else if (IsRelational(c)) {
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
    } else if (c == ' ' || c == '\t') {
      if (scan.wordPending) {
        StoreToken(ctx, scan, at - 1, true);
        scan.tokenStart = at;
      }
      scan.wordPending = false;
    } else if (c == '"') {
      if (scan.wordPending) {
        StoreToken(ctx, scan, at - 1, true);
        scan.tokenStart = at;
      }
      scan.inString = true;
    } else if (c == ':') {
      EndStatementAtColon(ctx, scan);
    } else if (c == '\'') {
      ReadComment(ctx, scan);
    } else if (c == '_') {
      ReadContinuation(ctx, scan);
    } else if ((c == 'D' || c == 'd') &&
               (UpperTextIs(text, at - 1, " DATA ") || UpperTextIs(text, at - 1, ":DATA "))) {
      ReadDataStatement(ctx, scan);
    } else if ((c == 'R' || c == 'r') &&
               (UpperTextIs(text, at - 1, " REM ") || UpperTextIs(text, at - 1, ":REM ") ||
                UpperTextIs(text, at - 1, " REM:"))) {
      ReadRemark(ctx, scan);
    } else if (c != '.') {
      scan.wordPending = true;  // a word character or a digit
    }
  }
}

void TokenizeData(Context& ctx, ScanState& scan) {
  const std::string& text = ctx.sourceLineText;
  scan.wordPending = true;
  scan.inString = false;
  while (scan.scanPosition < static_cast<int>(text.size())) {
    ++scan.scanPosition;
    const int at = scan.scanPosition;
    const char c = text[static_cast<size_t>(at) - 1];
    if (scan.inString) {
      if (at == static_cast<int>(text.size())) {
        StoreToken(ctx, scan, at - 1, false);
        return;
      }
      if (c == '"') {
        StoreToken(ctx, scan, at, true);
        scan.tokenStart = at + 1;
        scan.inString = false;
        scan.wordPending = false;
      }
      continue;
    }
    if (c == ',') {
      if (scan.wordPending) {
        StoreToken(ctx, scan, at - 1, true);
        scan.wordPending = false;
      }
      SetToken(ctx, ctx.tokenCount, ",");
      ++ctx.tokenCount;
      scan.tokenStart = at + 1;
    } else if (c == ':') {
      ++ctx.colonCount;
      if (scan.wordPending) StoreToken(ctx, scan, at - 1, true);
      scan.tokenStart = at + 1;
      SetToken(ctx, ctx.tokenCount, ":");
      if (at != static_cast<int>(text.size())) {
        ++ctx.tokenCount;
      } else {
        --ctx.tokenCount;
      }
      return;
    } else if (c == '"') {
      scan.tokenStart = at;
      scan.wordPending = true;
      scan.inString = true;
    } else {
      scan.wordPending = true;
    }
  }
}

}  // namespace verto
