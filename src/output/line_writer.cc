#include "output/line_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

constexpr size_t kLiteralPiece = 230;
constexpr size_t kWrapWidth = 120;
constexpr std::string_view kBreakCharacters = " !?.,;:-";

// Cuts a string literal into complete literals joined by "+". Every piece
// after the first opens with a quote of its own before the literal's text
// from `from` on; the text is read in place, so a literal of any length
// costs time in proportion to it.
void SplitLongLiteral(Context& ctx, std::string_view literal, bool last) {
  std::string line;
  size_t from = 0;
  for (;;) {
    // The rest is the literal from `from`, after one opening quote for
    // every piece but the first.
    const size_t open = from == 0 ? 0 : 1;
    const size_t rest = open + literal.size() - from;
    size_t cut = rest > kLiteralPiece ? kLiteralPiece : rest > kLiteralLimit ? kLiteralLimit : 0;
    line.assign(open, '"');
    if (cut == 0) {
      // The last piece: the rest of the literal.
      line.append(literal, from);
      if (!last) line += " _";
      EmitLine(ctx, line);
      return;
    }
    line.append(literal, from, cut - open);
    line += "\" + _";
    EmitLine(ctx, line);
    from += cut - open;
  }
}

// Starts `line` with the indentation and the token. The indentation is
// only layout: it is cut short where the whole would pass the limit and
// the token alone fits.
void StartLine(const Context& ctx, std::string& line, std::string_view token) {
  size_t keep = ctx.text.indentation.size();
  if (token.size() <= kLineLimit) keep = std::min(keep, kLineLimit - token.size());
  line.assign(ctx.text.indentation, 0, keep);
  line += token;
}

// Writes the code before a comment, then the comment in lines of about 120
// characters, each broken after a break character where there is one.
void WrapComment(Context& ctx, const std::string& assembled, std::string_view token) {
  EmitLine(ctx, assembled);
  std::string_view text(token);
  if (!text.empty()) text.remove_prefix(1);
  while (!text.empty()) {
    if (text.size() <= kWrapWidth) {
      EmitLine(ctx, "'" + std::string(text));
      return;
    }
    // A break character far beyond the wrap width would make a line too
    // long: the comment is then cut hard at the width.
    size_t p = text.substr(0, kLineLimit - 1).find_first_of(kBreakCharacters, kWrapWidth);
    size_t take = p == std::string_view::npos ? kWrapWidth : p + 1;
    EmitLine(ctx, "'" + std::string(text.substr(0, take)));
    text.remove_prefix(take);
  }
}

// Re-lays DATA items from token `start` on as DATA statements of about 120
// characters.
void SplitDataStatement(Context& ctx, int start) {
  std::string chunk;
  for (int k = start; k <= ctx.line.tokenCount; ++k) {
    const std::string_view token = Tok(ctx, k);
    // A new statement also begins where the next item would not fit.
    if (chunk.size() > kWrapWidth ||
        (!chunk.empty() && 5 + chunk.size() + token.size() > kLineLimit)) {
      EmitLine(ctx, "DATA " + StripOuterCommas(chunk));
      chunk.clear();
    }
    chunk += token;
  }
  EmitLine(ctx, "DATA " + StripOuterCommas(chunk));
}

void WriteDeferredLines(Context& ctx) {
  if (!ctx.line.deferred.pending) return;
  for (const std::string& line : ctx.line.deferred.lines) EmitLine(ctx, line);
  ctx.line.deferred = DeferredLines();
}

}  // namespace

std::string StripOuterCommas(std::string text) {
  if (!text.empty() && text.back() == ',') text.pop_back();
  if (!text.empty() && text.front() == ',') text.erase(0, 1);
  return text;
}

void WriteConvertedLine(Context& ctx) {
  if (ctx.line.tokenCount <= 0) {
    WriteDeferredLines(ctx);
    return;
  }
  // Most lines fit: no token is a literal too long and the whole line is
  // within the limit, so the rules below only join the tokens. They are
  // joined in one pass, after the indentation, into a buffer of the limit's
  // size, until one does not fit; entries past the list's end are empty.
  if (ctx.text.indentation.size() <= kLineLimit) {
    // The indentation goes first into the buffer, so that the line is
    // added in one piece: EmitCodeLine judges indentation and code
    // together as it judges them apart.
    char joined[kLineLimit];
    const std::string& indentation = ctx.text.indentation;
    CopyBytes(joined, indentation.data(), indentation.size());
    size_t total = indentation.size();
    const int last = std::min(ctx.line.tokenCount, LastEntry(ctx));
    bool fits = true;
    // Tokens that lie side by side in memory (pieces of the line that no
    // rewrite moved apart) are copied as one run.
    const char* run = nullptr;
    size_t runLength = 0;
    // The first token is written without the blanks before it: it is
    // trimmed here, before the loop, which then takes the rest as they are.
    std::string_view token =
        last >= 1 ? TrimLeadingBlanks(ctx.text.tokens.View(1, ctx.text.sourceLineText)) : std::string_view();
    for (int i = 1; i <= last;) {
      if (token.size() > kLiteralLimit || token.size() > kLineLimit - total) {
        fits = false;
        break;
      }
      if (token.data() != run + runLength) {
        CopyBytes(joined + total - runLength, run, runLength);
        run = token.data();
        runLength = 0;
      }
      runLength += token.size();
      total += token.size();
      if (++i <= last) token = ctx.text.tokens.View(static_cast<size_t>(i), ctx.text.sourceLineText);
    }
    if (fits) {
      CopyBytes(joined + total - runLength, run, runLength);
      const std::string_view code(joined, total);
      // Most lines begin, after their blanks, with neither ":" nor their
      // end, which EmitCodeLine adds as they stand: such a line is added
      // here in one step, copied in blocks as the buffer's size allows.
      const size_t first = LeadingSpaces(code);
      if (first < code.size() && code[first] != ':') {
        ctx.file.outputLines.AddLine(code, sizeof joined);
        AfterEmit(ctx);
      } else {
        EmitCodeLine(ctx, {}, code);
      }
      WriteDeferredLines(ctx);
      return;
    }
  }
  std::string& assembled = ctx.text.writerLine;
  assembled.assign(ctx.text.indentation);
  bool commentSeen = false;
  bool dataSeen = false;
  int dataPosition = 0;
  for (int i = 1; i <= ctx.line.tokenCount; ++i) {
    // The first token is written without the blanks before it.
    std::string_view token = i == 1 ? TrimLeadingBlanks(Tok(ctx, 1)) : Tok(ctx, i);
    // A comment begins with an apostrophe after its blanks; DATA and a
    // string literal are judged after blanks and tabs.
    size_t lead = 0;
    while (lead < token.size() && token[lead] == ' ') ++lead;
    if (lead < token.size() && token[lead] == '\'') commentSeen = true;
    while (lead < token.size() && IsBlankOrTab(token[lead])) ++lead;
    std::string_view literal;
    if (lead < token.size() && (token[lead] == '"' || token[lead] == 'D' || token[lead] == 'd')) {
      literal = TrimBlanksAndTabs(token);
      if (literal.size() == 4 && KeywordIs(literal, "DATA")) {
        dataSeen = true;
        dataPosition = i;
      }
    }
    // A long literal is judged without the blanks and tabs before it. A
    // DATA item cannot be joined from pieces, so DATA keeps its literals
    // whole and is re-laid instead.
    if (literal.size() > kLiteralLimit && literal[0] == '"' && !dataSeen) {
      EmitLine(ctx, assembled + " _");
      assembled.clear();
      SplitLongLiteral(ctx, literal, i == ctx.line.tokenCount);
      continue;
    }
    if (token.size() + assembled.size() > kLineLimit) {
      if (commentSeen) {
        WrapComment(ctx, assembled, token);
      } else if (dataSeen) {
        EmitLine(ctx, StripOuterCommas(assembled));
        SplitDataStatement(ctx, i == dataPosition ? i + 1 : i);
      } else {
        // A first token that fits without the whole indentation is written
        // on this line, after the indentation cut short.
        if (i == 1 && token.size() <= kLineLimit) {
          StartLine(ctx, assembled, token);
          continue;
        }
        // An indentation too long for any token leaves a line of blanks,
        // shortened to the limit.
        if (assembled.size() > kLineLimit - 2 &&
            assembled.find_first_not_of(" \t") == std::string::npos) {
          assembled.resize(kLineLimit - 2);
        }
        EmitLine(ctx, assembled + " _");
        StartLine(ctx, assembled, token);
        continue;
      }
      assembled.clear();
      break;
    }
    assembled += token;
  }
  // A line that begins with ":" loses it; a line of blanks is not written.
  EmitCodeLine(ctx, assembled, {});
  WriteDeferredLines(ctx);
}

}  // namespace verto
