// The token list and the output line list, and the primitives every rewrite
// uses to edit them.
#ifndef VERTO_CORE_TOKEN_LIST_H_
#define VERTO_CORE_TOKEN_LIST_H_

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "core/text.h"

namespace verto {

// The token at index i; "" for an index outside the list. The text stays
// valid while the line is converted, whatever is done to the list.
inline std::string_view Tok(const Context& ctx, int i) {
  // A negative index becomes a huge one: one comparison rejects both.
  if (static_cast<size_t>(i) >= ctx.text.tokens.size()) return {};
  return ctx.text.tokens.View(static_cast<size_t>(i), ctx.text.sourceLineText);
}
// The keyword form of the token at index i.
inline std::string KeyTok(const Context& ctx, int i) { return TrimUpper(Tok(ctx, i)); }
// Stores `text` as the token at index i, growing the list as needed.
void SetToken(Context& ctx, int i, std::string_view text);
// The index of the last entry that the list holds (empty entries included).
inline int LastEntry(const Context& ctx) { return static_cast<int>(ctx.text.tokens.size()) - 1; }
// Ends the run with error 9, for `scan`, that went past every stored token.
[[noreturn]] void FailOutsideLine(const char* scan);
// Ends the run with error 9 when index i lies beyond every stored token.
// (Inline: the scans ask it of every token they pass.)
inline void CheckInsideLine(const Context& ctx, int i, const char* scan) {
  if (i > LastEntry(ctx)) [[unlikely]] FailOutsideLine(scan);
}

// The characters that may end a terminator: the last character of ":",
// "'", THEN or ELSE, or a blank or tab after one.
constexpr std::array<bool, 256> MakeTerminatorEnds() {
  std::array<bool, 256> ends{};
  for (char c : {':', '\'', 'N', 'n', 'E', 'e', ' ', '\t'}) ends[static_cast<unsigned char>(c)] = true;
  return ends;
}
inline constexpr std::array<bool, 256> kTerminatorEnds = MakeTerminatorEnds();

// True when the keyword form of the token is one of ":", "'", "THEN", "ELSE".
inline bool IsTerminator(std::string_view token) {
  // Rewrites ask this of every token on their way to a statement's end.
  // Tokens carry their blanks in front, so nearly every token that is not
  // a terminator fails on its last character.
  if (token.empty() || !kTerminatorEnds[static_cast<unsigned char>(token.back())]) return false;
  std::string_view t = TrimBlanksAndTabs(token);
  if (t.size() == 1) return t[0] == ':' || t[0] == '\'';
  return t.size() == 4 && (KeywordIs(t, "THEN") || KeywordIs(t, "ELSE"));
}

// Makes `text` the token at `position`; later tokens move up; tokenCount + 1.
void InsertToken(Context& ctx, int position, std::string_view text);
// Removes the token at `position`; later tokens move down; tokenCount - 1.
void DeleteToken(Context& ctx, int position);
// Inserts several tokens at `position`, in their order.
void InsertTokens(Context& ctx, int position, const std::vector<std::string>& texts);
void InsertTokens(Context& ctx, int position, std::initializer_list<std::string_view> texts);
// Removes `count` tokens from `position` on.
void DeleteTokens(Context& ctx, int position, int count);

// Appends the line made of `pieces` joined, without a string made of them.
void EmitJoinedLine(Context& ctx, std::initializer_list<std::string_view> pieces);
// What a note's line says: the text after "VERTO Ver 2 Comment: ", or after
// the apostrophe (and "QB: ") of another comment.
std::string_view NoteWords(std::string_view text);
// Appends a line that the user must look at (a note or a message); `words`
// say what it is about, by default the text after "VERTO Ver 2 Comment: ",
// or after the apostrophe (and "QB: ") of another comment.
void EmitNoteLine(Context& ctx, std::string_view text, std::string_view words = {});
// Appends `indentation` + `code` as the writer ends a converted line: a ":"
// that comes first after the blanks is dropped, and a line of blanks only
// is not written.
void EmitCodeLine(Context& ctx, std::string_view indentation, std::string_view code);
// After a line is added: lines that grow without bound within one source
// line (notes quoting a very long line) go out early, so memory stays small.
inline void AfterEmit(Context& ctx) {
  if (ctx.file.outputLines.bytes() > kPendingOutputLimit && ctx.program.flushOutput) [[unlikely]] {
    ctx.program.flushOutput();
  }
}
// Appends a line to the output line list (the line `head` + `text`).
// (Inline: the rewrites and the writer add most of their lines so.)
inline void EmitLine(Context& ctx, std::string_view text) {
  ctx.file.outputLines.Add(text);
  AfterEmit(ctx);
}
inline void EmitLine(Context& ctx, std::string_view head, std::string_view text) {
  ctx.file.outputLines.Add(head, text);
  AfterEmit(ctx);
}
// EmitCodeLine for a line copied as it stands: `indentation` holds only
// blanks and tabs and `code` begins with neither, so only a ":" first in
// `code` asks for more than the two joined. Inline, as most lines of a
// program go out this way.
inline void EmitCopiedLine(Context& ctx, std::string_view indentation, std::string_view code) {
  if (code[0] == ':') {
    EmitCodeLine(ctx, indentation, code);
    return;
  }
  ctx.file.outputLines.Add(indentation, code);
  AfterEmit(ctx);
}
// Appends lines to the support lines that head the output.
void AddSupportLines(ProgramState& program, std::initializer_list<const char*> lines);
// Removes the statement's tokens from `position` up to its terminator; a
// statement that stood between two ":" leaves one ":" behind.
void DeleteStatementTail(Context& ctx, int position);
// Moves `position` to the ")" where the nesting depth returns to 0, or to
// the first ":"; sets statementEnded at a ":".
void FindParenClose(Context& ctx, int& position, int& depth);

}  // namespace verto

#endif  // VERTO_CORE_TOKEN_LIST_H_
