#include "reader/line_reader.h"

#include <algorithm>
#include <cstdint>

#include "convert/dispatcher.h"
#include "convert/statement.h"
#include "core/run_error.h"
#include "core/text.h"
#include "core/token_list.h"

namespace verto {

void ReadRemark(Context& ctx, ScanState& scan) {
  ctx.text.sourceLineText.replace(static_cast<size_t>(scan.scanPosition) - 1, 3, "'  ");
  ReadComment(ctx, scan);
}

namespace {

// The part of a metacommand comment that is rewritten: the metacommand
// word (a ":" written right after $DYNAMIC or $STATIC belongs to it) and,
// for $INCLUDE, its file name up to the closing quote. npos when the whole
// text is rewritten (an $INCLUDE whose name has no closing quote).
size_t MetacommandLength(std::string_view upper) {
  if (StartsWith(upper, "$INCLUDE")) {
    size_t open = upper.find_first_of("'\"", 8);
    if (open == std::string_view::npos) return std::string_view::npos;
    size_t close = upper.find_first_of("'\"", open + 1);
    return close == std::string_view::npos ? std::string_view::npos : close + 1;
  }
  size_t word = StartsWith(upper, "$STATIC") ? 7 : 8;
  if (word < upper.size() && upper[word] == ':') ++word;
  return word;
}

}  // namespace

bool ReplaceMetacommand(Context& ctx, int apostrophe) {
  // The comment after the apostrophe, blanks skipped, without the ":" the
  // driver added.
  std::string_view comment = TrimLeadingBlanks(
      std::string_view(ctx.text.sourceLineText).substr(static_cast<size_t>(apostrophe)));
  if (!comment.empty()) comment.remove_suffix(1);
  // Every metacommand begins with "$": most comments are told apart here,
  // before their upper-case copy is made.
  if (comment.empty() || comment[0] != '$') return false;
  std::string upper = UpperCase(comment);
  if (Contains(upper, "QB.BI") || Contains(upper, "QBX.BI")) return false;
  if (!StartsWith(upper, "$INCLUDE") && !StartsWith(upper, "$DYNAMIC") &&
      !StartsWith(upper, "$STATIC")) {
    return false;
  }
  size_t length = std::min(MetacommandLength(upper), upper.size());
  std::string text = ReplaceAll(upper.substr(0, length), "$INCLUDE:", "$INCLUDE");
  text = ReplaceAll(text, "'", "\"");
  if (StartsWith(text, "$INCLUDE")) {
    // The file it names, for a run that converts the program's includes.
    size_t open = text.find('"');
    size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (open != std::string::npos) {
      ctx.text.includeName = text.substr(open + 1, close - open - 1);
      ctx.line.includeRequested = true;
    }
  }
  // The rest of the comment is kept as written, as a comment of its own.
  std::string_view rest = comment.substr(length);
  if (!rest.empty() && !StartsWith(TrimLeadingBlanks(rest), "'")) text += "'";
  text.append(rest);
  text.push_back(':');
  ctx.text.sourceLineText = std::move(text);
  return true;
}

void ReadComment(Context& ctx, ScanState& scan) {
  const int apostrophe = scan.scanPosition;
  // A word written right before the apostrophe ends there and stays a token
  // of the statement; the comment token begins at the apostrophe.
  if (scan.wordPending) {
    StoreToken(ctx, scan, apostrophe - 1, true);
    scan.tokenStart = apostrophe;
    scan.wordPending = false;
  }
  StoreToken(ctx, scan, apostrophe, false);
  scan.tokenStart = apostrophe;
  if (ctx.line.tokenCount == 1 && ReplaceMetacommand(ctx, apostrophe)) {
    const std::string& text = ctx.text.sourceLineText;
    SetToken(ctx, 1, text.substr(0, text.size() - 1));
    SetToken(ctx, 2, ":");
    scan.lineDone = true;
    return;
  }
  if (ctx.line.tokenCount > 1) {
    // The statement before the comment is converted first, ended by a ":"
    // that is taken out again afterwards.
    ++ctx.line.colonCount;
    InsertToken(ctx, ctx.line.tokenCount, ":");
    ctx.line.tokenCount -= 2;
    ProcessStatement(ctx, scan.statementStart, ctx.line.tokenCount);
    DeleteToken(ctx, ctx.line.tokenCount + 1);
    ctx.line.tokenCount += 2;
  }
  // The comment token is its blanks and apostrophe, then the rest of the
  // line but the ":" the driver added. The token ends at the apostrophe as
  // a piece of the line, which the rest follows: the piece is made longer.
  const std::string& line = ctx.text.sourceLineText;
  const std::string_view start = Tok(ctx, ctx.line.tokenCount);
  const auto at = reinterpret_cast<std::uintptr_t>(start.data());
  const auto lineAt = reinterpret_cast<std::uintptr_t>(line.data());
  if (!start.empty() && at >= lineAt && at + start.size() == lineAt + static_cast<size_t>(apostrophe)) {
    const size_t offset = at - lineAt;
    ctx.text.tokens.SetPiece(static_cast<size_t>(ctx.line.tokenCount), offset,
                             line.size() - 1 - offset);
  } else {
    std::string comment(start);
    comment.append(line, static_cast<size_t>(apostrophe), std::string::npos);
    comment.pop_back();  // the ":" the driver added
    SetToken(ctx, ctx.line.tokenCount, std::move(comment));
  }
  SetToken(ctx, ctx.line.tokenCount + 1, ":");
  scan.lineDone = true;
}

void ReadDataStatement(Context& ctx, ScanState& scan) {
  const int d = scan.scanPosition;
  // The keyword's token is the six characters from the one before DATA,
  // upper-cased: most programs write DATA so, and then the token is that
  // piece of the line itself.
  const std::string_view keyword =
      std::string_view(ctx.text.sourceLineText).substr(static_cast<size_t>(d) - 2, 6);
  const bool upper = std::none_of(keyword.begin(), keyword.end(),
                                  [](char c) { return c >= 'a' && c <= 'z'; });
  const auto at = static_cast<size_t>(ctx.line.tokenCount);
  if (upper && ctx.line.tokenCount >= 0 && at <= ctx.text.tokens.size()) {
    if (at == ctx.text.tokens.size()) {
      ctx.text.tokens.PushPiece(static_cast<size_t>(d) - 2, keyword.size());
    } else {
      ctx.text.tokens.SetPiece(at, static_cast<size_t>(d) - 2, keyword.size());
    }
  } else {
    SetToken(ctx, ctx.line.tokenCount, UpperCase(keyword));
  }
  ++ctx.line.tokenCount;
  scan.tokenStart = d + 5;
  scan.scanPosition = d + 4;
  TokenizeData(ctx, scan);
  scan.statementStart = ctx.line.tokenCount;
  scan.wordPending = false;
  if (scan.scanPosition >= static_cast<int>(ctx.text.sourceLineText.size())) scan.lineDone = true;
}

void ReadContinuation(Context& ctx, ScanState& scan) {
  std::string next;
  if (scan.source == nullptr || !scan.source->NextLine(next)) {
    Fail(kInputPastEnd, kSiteContinuation,
         "the continuation mark \"_\" on the last line has no line to continue with");
  }
  ++ctx.file.physicalLineNumber;
  std::string_view joined = TrimBlanks(next);
  std::string& text = ctx.text.sourceLineText;
  text.resize(static_cast<size_t>(scan.scanPosition) - 1);
  text.append(joined);
  text.push_back(':');
  --scan.scanPosition;
}

void ReadOpenString(Context& ctx, ScanState& scan) {
  StoreToken(ctx, scan, static_cast<int>(ctx.text.sourceLineText.size()) - 1, false);
  // A ":" follows the open string as it follows every other statement, so
  // rewrites that look for the terminator find one.
  SetToken(ctx, ctx.line.tokenCount + 1, ":");
  ++ctx.line.colonCount;
  ctx.statement.renamedWords.clear();  // no expression pass runs on this statement
  ctx.statement.mayHoldNotedWords = true;
  ConvertFrom(ctx, scan.statementStart);
  scan.lineDone = true;
}

}  // namespace verto
