#include "reader/line_reader.h"

#include "core/dispatcher.h"
#include "core/text.h"
#include "core/token_list.h"
#include "reader/statement.h"
#include "startup/run_error.h"

namespace verto {

void ReadRemark(Context& ctx, ScanState& scan) {
  ctx.sourceLineText.replace(static_cast<size_t>(scan.scanPosition) - 1, 3, "'  ");
  ReadComment(ctx, scan);
}

bool ReplaceMetacommand(Context& ctx, int apostrophe) {
  std::string text = UpperCase(
      TrimLeadingBlanks(std::string_view(ctx.sourceLineText).substr(static_cast<size_t>(apostrophe))));
  if (Contains(text, "QB.BI") || Contains(text, "QBX.BI")) return false;
  if (!StartsWith(text, "$INCLUDE") && !StartsWith(text, "$DYNAMIC") &&
      !StartsWith(text, "$STATIC")) {
    return false;
  }
  text = ReplaceAll(text, "$INCLUDE:", "$INCLUDE");
  text = ReplaceAll(text, "'", "\"");
  ctx.sourceLineText = text;
  return true;
}

void ReadComment(Context& ctx, ScanState& scan) {
  const int apostrophe = scan.scanPosition;
  StoreToken(ctx, scan, apostrophe, false);
  scan.tokenStart = apostrophe;
  if (ctx.tokenCount == 1 && ReplaceMetacommand(ctx, apostrophe)) {
    const std::string& text = ctx.sourceLineText;
    SetToken(ctx, 1, text.substr(0, text.size() - 1));
    SetToken(ctx, 2, ":");
    scan.lineDone = true;
    return;
  }
  if (ctx.tokenCount > 1) {
    // The statement before the comment is converted first, ended by a ":"
    // that is taken out again afterwards.
    ++ctx.colonCount;
    InsertToken(ctx, ctx.tokenCount, ":");
    ctx.tokenCount -= 2;
    ProcessStatement(ctx, scan.statementStart, ctx.tokenCount);
    DeleteToken(ctx, ctx.tokenCount + 1);
    ctx.tokenCount += 2;
  }
  std::string comment = Tok(ctx, ctx.tokenCount);
  comment.append(ctx.sourceLineText, static_cast<size_t>(apostrophe), std::string::npos);
  comment.pop_back();  // the ":" the driver added
  SetToken(ctx, ctx.tokenCount, std::move(comment));
  SetToken(ctx, ctx.tokenCount + 1, ":");
  scan.lineDone = true;
}

void ReadDataStatement(Context& ctx, ScanState& scan) {
  const int d = scan.scanPosition;
  SetToken(ctx, ctx.tokenCount,
           UpperCase(std::string_view(ctx.sourceLineText).substr(static_cast<size_t>(d) - 2, 6)));
  ++ctx.tokenCount;
  scan.tokenStart = d + 5;
  scan.scanPosition = d + 4;
  TokenizeData(ctx, scan);
  scan.statementStart = ctx.tokenCount;
  scan.wordPending = false;
  if (scan.scanPosition >= static_cast<int>(ctx.sourceLineText.size())) scan.lineDone = true;
}

void ReadContinuation(Context& ctx, ScanState& scan) {
  std::string next;
  if (ctx.source == nullptr || !ctx.source->ReadLine(next)) {
    Fail(kInputPastEnd, kSiteContinuation,
         "the continuation mark \"_\" on the last line has no line to continue with");
  }
  ++ctx.physicalLineNumber;
  std::string_view joined = TrimBlanks(next);
  std::string& text = ctx.sourceLineText;
  text.resize(static_cast<size_t>(scan.scanPosition) - 1);
  text.append(joined);
  text.push_back(':');
  --scan.scanPosition;
}

void ReadOpenString(Context& ctx, ScanState& scan) {
  StoreToken(ctx, scan, static_cast<int>(ctx.sourceLineText.size()) - 1, false);
  // A ":" follows the open string as it follows every other statement, so
  // rewrites that look for the terminator find one.
  SetToken(ctx, ctx.tokenCount + 1, ":");
  ++ctx.colonCount;
  int start = scan.statementStart;
  ConvertStatement(ctx, start);
  scan.lineDone = true;
}

}  // namespace verto
