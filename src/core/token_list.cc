/*
 * Edits the token list of the line being converted and appends finished lines to the output.
 * Insertions and deletions adjust ctx.line.tokenCount along with the stored list, while empty
 * entries added to reach a far position are not counted. The two searches walk the list to a
 * statement's terminator or to a closing parenthesis, and end the run when the list gives out
 * first. Emitted lines collect in ctx.file.outputLines, which AfterEmit may flush early.
 */
#include "core/token_list.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/run_error.h"

namespace verto {

// An index past the end grows the list with empty entries: storing at 5 in a list of 3 makes it 6
// long, with 3 and 4 empty. tokenCount stays as it was.
void SetToken(Context& ctx, int i, std::string_view text) {
  if (i < 0) Fail(kSubscriptOutOfRange, kSiteTokenScan, "a token index below the line's start");
  if (i >= static_cast<int>(ctx.text.tokens.size()))
    ctx.text.tokens.resize(static_cast<size_t>(i) + 1);
  ctx.text.tokens.Set(static_cast<size_t>(i), text);
}

void FailOutsideLine(const char* scan) {
  Fail(kSubscriptOutOfRange, kSiteTokenScan, std::string(scan) + " ran past the end of the line's tokens");
}

void InsertToken(Context& ctx, int position, std::string_view text) {
  if (position < 0) Fail(kSubscriptOutOfRange, kSiteTokenScan, "a token inserted before the line");
  if (position > static_cast<int>(ctx.text.tokens.size())) {
    // Pads with empty entries so that the insertion point exists; only the inserted token is
    // counted below.
    ctx.text.tokens.resize(static_cast<size_t>(position));
  }
  ctx.text.tokens.insert(static_cast<size_t>(position), text);
  ++ctx.line.tokenCount;
}

void DeleteToken(Context& ctx, int position) {
  if (position < 0) Fail(kSubscriptOutOfRange, kSiteTokenScan, "a token deleted before the line");
  ctx.text.tokens.erase(static_cast<size_t>(position));
  --ctx.line.tokenCount;
}

namespace {

template <typename Texts>
void InsertAll(Context& ctx, int position, const Texts& texts) {
  // Tested before the position, so inserting no texts does nothing even at a negative position.
  if (texts.size() == 0) return;
  if (position < 0) Fail(kSubscriptOutOfRange, kSiteTokenScan, "a token inserted before the line");
  if (position > static_cast<int>(ctx.text.tokens.size())) {
    ctx.text.tokens.resize(static_cast<size_t>(position));
  }
  ctx.text.tokens.InsertAll(static_cast<size_t>(position), texts);
  ctx.line.tokenCount += static_cast<int>(texts.size());
}

}  // namespace

void InsertTokens(Context& ctx, int position, const std::vector<std::string>& texts) {
  InsertAll(ctx, position, texts);
}

void InsertTokens(Context& ctx, int position, std::initializer_list<std::string_view> texts) {
  InsertAll(ctx, position, texts);
}

void DeleteTokens(Context& ctx, int position, int count) {
  if (count <= 0) return;
  if (position < 0) Fail(kSubscriptOutOfRange, kSiteTokenScan, "a token deleted before the line");
  ctx.text.tokens.erase(static_cast<size_t>(position), static_cast<size_t>(count));
  ctx.line.tokenCount -= count;
}

// The result is a view into `text` and lives no longer than its storage. The mark counts wherever
// it stands in the line; without it, "' QB: Check this" gives "Check this", and text that is no
// comment comes back whole.
std::string_view NoteWords(std::string_view text) {
  constexpr std::string_view kMark = "VERTO Ver 2 Comment: ";
  size_t mark = text.find(kMark);
  if (mark != std::string_view::npos) return text.substr(mark + kMark.size());
  if (!text.empty() && text[0] == '\'') {
    text = TrimBlanks(text.substr(1));
    if (StartsWith(text, "QB: ")) text.remove_prefix(4);
  }
  return text;
}

void EmitJoinedLine(Context& ctx, std::initializer_list<std::string_view> pieces) {
  // Most such lines are short: they are joined in a buffer on the stack,
  // so that the rewrites that write many lines allocate nothing for them.
  char joined[256];
  size_t length = 0;
  for (std::string_view piece : pieces) length += piece.size();
  // A line of exactly 256 characters still fits the buffer.
  if (length > sizeof joined) {
    std::string line;
    line.reserve(length);
    for (std::string_view piece : pieces) line.append(piece);
    EmitLine(ctx, line);
    return;
  }
  size_t at = 0;
  for (std::string_view piece : pieces) {
    CopyBytes(joined + at, piece.data(), piece.size());
    at += piece.size();
  }
  EmitLine(ctx, std::string_view(joined, length));
}

void EmitNoteLine(Context& ctx, std::string_view text, std::string_view words) {
  // Counts every such line, also those whose note is not kept because the list has reached its
  // limit.
  ++ctx.file.attentionCount;
  if (ctx.run.keepAllNotes || ctx.file.notes.size() < kShownAttentionLines) {
    Note note;
    // Lines already written, plus those pending, plus one for the line added below: 100 written
    // and 5 pending give 106. This must come before EmitLine, which changes the pending count.
    note.outputLine = ctx.file.workLineCount + static_cast<long>(ctx.file.outputLines.size()) + 1;
    note.sourceLine = ctx.file.lineStartNumber;
    note.words = words.empty() ? NoteWords(text) : words;
    ctx.file.notes.push_back(std::move(note));
  }
  EmitLine(ctx, text);
}

void EmitCodeLine(Context& ctx, std::string_view indentation, std::string_view code) {
  // The first character that is not a blank, in indentation + code.
  size_t first = LeadingSpaces(indentation);
  OutputLines& out = ctx.file.outputLines;
  if (first < indentation.size()) {
    if (indentation[first] == ':') {
      // Leaves out just this one ":"; the blanks before it and whatever follows it stay.
      out.Add(indentation.substr(0, first), indentation.substr(first + 1), code);
    } else {
      out.Add(indentation, code);
    }
  } else {
    first = LeadingSpaces(code);
    // Holds for empty code too.
    if (first == code.size()) return;  // a line of blanks
    if (code[first] == ':') {
      out.Add(indentation, code.substr(0, first), code.substr(first + 1));
    } else {
      out.Add(indentation, code);
    }
  }
  AfterEmit(ctx);
}

void AddSupportLines(ProgramState& program, std::initializer_list<const char*> lines) {
  program.supportLines.insert(program.supportLines.end(), lines.begin(), lines.end());
}

// With ":", "A", "B", ":", "C" and position 1, the search stops at 3, two tokens go, and then the
// ":" at 0 goes as well, leaving ":", "C".
void DeleteStatementTail(Context& ctx, int position) {
  // Asked before anything is deleted.
  bool after_colon = KeywordIs(Tok(ctx, position - 1), ":");
  // Entries before the list's start read as empty tokens, which end
  // nothing: the search begins at entry 0 at the earliest.
  const int last = LastEntry(ctx);
  int end = std::max(position, 0);
  for (;; ++end) {
    if (end > last) {
      // Only empty entries follow: the statement has no end to stop at.
      Fail(kOverflow, kSiteStatementTail, "a statement without a terminator");
    }
    if (IsTerminator(ctx.text.tokens.View(static_cast<size_t>(end), ctx.text.sourceLineText)))
      break;
  }
  // The terminator already stands at `position`: nothing is removed, not even one of two
  // neighbouring ":".
  if (end <= position) return;
  DeleteTokens(ctx, position, end - position);
  // A statement that stood between two ":" leaves one of them behind.
  if (after_colon && KeywordIs(Tok(ctx, position), ":")) DeleteToken(ctx, position - 1);
}

// The token at `position` is itself counted: from depth 0, "(", "a", ")" gives levels 1, 1, 0 and
// stops at the third. A ":" stops the search at any depth, and `depth` then keeps the level
// reached.
void FindParenClose(Context& ctx, int& position, int& depth) {
  ctx.statement.statementEnded = false;
  const int last = LastEntry(ctx);
  int at = position;
  int level = depth;
  for (;; ++at) {
    // Only "(", ")" and ":", with spaces around them, act: a token that
    // ends in another character is passed over untrimmed.
    const std::string_view token = Tok(ctx, at);
    constexpr uint64_t kEnds = uint64_t{1} << '(' | uint64_t{1} << ')' | uint64_t{1} << ':' |
                               uint64_t{1} << ' ';
    // An empty token gives 0, whose bit is not in the mask. The test against 64 keeps the shift
    // within the mask's width.
    const unsigned end = token.empty() ? 0 : static_cast<unsigned char>(token.back());
    const std::string_view t = end < 64 && (kEnds >> end & 1) != 0 ? TrimBlanks(token) : "";
    if (t.size() == 1) {
      if (t[0] == '(') {
        ++level;
      } else if (t[0] == ')') {
        --level;
      } else if (t[0] == ':') {
        ctx.statement.statementEnded = true;
        break;
      }
    }
    if (level == 0) break;
    // Past the last token only empty entries follow: the search would not end.
    if (at >= last) CheckInsideLine(ctx, at + 1, "the search for a closing parenthesis");
  }
  position = at;
  depth = level;
}

}  // namespace verto
