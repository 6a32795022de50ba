#include "core/argument_list.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

const std::string kEmpty;

void GrowItems(StatementState& statement, size_t need) {
  if (statement.argText.size() < need) statement.argText.resize(need);
  if (statement.argTokens.size() < need) statement.argTokens.resize(need);
  if (statement.argTokenCount.size() < need) statement.argTokenCount.resize(need, 0);
  if (statement.argSeparator.size() < need) statement.argSeparator.resize(need);
}

inline void EnsureItem(StatementState& statement, int k) {
  if (k > statement.argItemsInUse) statement.argItemsInUse = k;
  // Only GrowItems resizes the table's four columns, all to the same size:
  // the size of one says whether item k is there in all.
  const size_t need = static_cast<size_t>(k) + 1;
  if (statement.argText.size() < need) GrowItems(statement, need);
}

}  // namespace

const std::string& ArgText(const StatementState& statement, int k) {
  if (k < 0 || k >= static_cast<int>(statement.argText.size())) return kEmpty;
  return statement.argText[static_cast<size_t>(k)];
}

std::string& ArgTextRef(StatementState& statement, int k) {
  EnsureItem(statement, k);
  return statement.argText[static_cast<size_t>(k)];
}

void SetArgText(StatementState& statement, int k, std::string text) {
  ArgTextRef(statement, k) = std::move(text);
}

const std::string& ArgSeparator(const StatementState& statement, int k) {
  if (k < 0 || k >= static_cast<int>(statement.argSeparator.size())) return kEmpty;
  return statement.argSeparator[static_cast<size_t>(k)];
}

namespace {

// The characters that may end a token that a list scan acts on: the marks
// below, THEN and ELSE, or a blank or tab after one.
constexpr std::array<bool, 256> MakeListMarkEnds() {
  std::array<bool, 256> ends{};
  for (char c : {',', ';', ':', '\'', '(', 'N', 'n', 'E', 'e', ' ', '\t'}) {
    ends[static_cast<unsigned char>(c)] = true;
  }
  return ends;
}
constexpr std::array<bool, 256> kListMarkEnds = MakeListMarkEnds();

// What a token means to a list scan.
enum class Mark { kNone, kSeparator, kEnd, kComment, kOpen };

// (Inline: the scans ask it of every token.)
inline Mark ListMark(std::string_view token, std::string_view& keyword) {
  // Tokens carry their blanks in front: nearly every token that marks
  // nothing ends in a character that none of the marks ends in.
  if (token.empty() || !kListMarkEnds[static_cast<unsigned char>(token.back())]) return Mark::kNone;
  std::string_view t = TrimBlanksAndTabs(token);
  if (t.size() == 1) {
    switch (t[0]) {
      case ',':
      case ';': keyword = t; return Mark::kSeparator;
      case ':': keyword = t; return Mark::kEnd;
      case '\'': keyword = t; return Mark::kComment;
      case '(': return Mark::kOpen;
      default: return Mark::kNone;
    }
  }
  if (t.size() != 4) return Mark::kNone;
  if (KeywordIs(t, "THEN")) {
    keyword = "THEN";
    return Mark::kEnd;
  }
  if (KeywordIs(t, "ELSE")) {
    keyword = "ELSE";
    return Mark::kEnd;
  }
  return Mark::kNone;
}

}  // namespace

namespace {

// NextListItem for a start inside the list, with the separator as a view
// of its token (or of a literal), valid while the line is converted.
void ScanListItem(Context& ctx, int start, int& itemEnd, std::string_view& separator) {
  separator = {};
  itemEnd = start;
  ctx.statement.statementEnded = false;
  ctx.statement.itemEmpty = false;
  std::string_view keyword;
  Mark mark = ListMark(Tok(ctx, itemEnd), keyword);
  if (mark == Mark::kSeparator) {
    ctx.statement.itemEmpty = true;
    separator = keyword;
    return;
  }
  if (mark == Mark::kEnd) {
    ctx.statement.statementEnded = true;
    ctx.statement.itemEmpty = true;
    return;
  }
  for (;;) {
    if (mark == Mark::kSeparator) {
      separator = keyword;
      return;
    }
    if (mark == Mark::kEnd || mark == Mark::kComment) {
      ctx.statement.statementEnded = true;
      separator = keyword;
      return;
    }
    if (mark == Mark::kOpen) {
      int depth = 1;
      itemEnd = itemEnd + 1;
      FindParenClose(ctx, itemEnd, depth);
      if (TrimBlanks(Tok(ctx, itemEnd)) == ":") {
        separator = ":";
        ctx.statement.statementEnded = true;
        return;
      }
    }
    // (Tested here first: CheckInsideLine stops the run only past the
    // list's last entry.)
    if (itemEnd + 1 > LastEntry(ctx)) CheckInsideLine(ctx, itemEnd + 1, "a list item");
    ++itemEnd;
    mark = ListMark(Tok(ctx, itemEnd), keyword);
  }
}

// True when the two texts are the same. Separators are a character or a
// keyword: compared here rather than by a call.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void NextListItem(Context& ctx, int start, int& itemEnd, std::string& separator) {
  if (ctx.line.tokenCount < start) {
    itemEnd = ctx.line.tokenCount;
    ctx.statement.itemEmpty = false;
    return;
  }
  std::string_view found;
  ScanListItem(ctx, start, itemEnd, found);
  separator = found;
}

void SplitArguments(Context& ctx, int& position) {
  // Only the items the last statements used hold anything.
  size_t used =
      std::min(ctx.statement.argText.size(), static_cast<size_t>(ctx.statement.argItemsInUse) + 1);
  for (size_t k = 0; k < used; ++k) {
    ctx.statement.argTokens[k].clear();
    ctx.statement.argTokenCount[k] = 0;
    ctx.statement.argText[k].clear();
  }
  ctx.statement.argItemsInUse = 0;
  ctx.statement.argCount = 0;
  ctx.statement.nonEmptyArgCount = 0;
  ctx.statement.statementEnded = false;
  while (!ctx.statement.statementEnded) {
    // A start past the list's last token ends it: no item is there.
    if (position > ctx.line.tokenCount) {
      ctx.statement.itemEmpty = false;
      break;
    }
    int itemEnd = 0;
    std::string_view separator;
    ScanListItem(ctx, position, itemEnd, separator);
    if (ctx.statement.itemEmpty) {
      ++ctx.statement.argCount;
      EnsureItem(ctx.statement, ctx.statement.argCount);
      ctx.statement.argText[static_cast<size_t>(ctx.statement.argCount)].clear();
      ctx.statement.argTokenCount[static_cast<size_t>(ctx.statement.argCount)] = 0;
      position = itemEnd + 1;
    } else if (position < itemEnd) {
      ++ctx.statement.argCount;
      int k = ctx.statement.argCount;
      EnsureItem(ctx.statement, k);
      // Most items end as the item before them did: the separator is
      // copied only when it differs.
      std::string& storedSeparator = ctx.statement.argSeparator[static_cast<size_t>(k)];
      if (!SameText(storedSeparator, separator)) storedSeparator = separator;
      ++ctx.statement.nonEmptyArgCount;
      auto& item = ctx.statement.argTokens[static_cast<size_t>(k)];
      std::string& text = ctx.statement.argText[static_cast<size_t>(k)];
      // Token 0 is never filled; the strings keep their storage.
      item.clear();
      item.emplace_back();
      // Tokens the rewrites left alone lie side by side in the line's
      // text: when every token of the item does, its text is copied at
      // once, else token by token.
      const char* joinedStart = nullptr;
      const char* joinedEnd = nullptr;
      bool joined = true;
      for (int j = position; j < itemEnd; ++j) {
        const std::string_view token = Tok(ctx, j);
        item.push_back(token);
        if (token.empty()) continue;
        if (joinedStart == nullptr) {
          joinedStart = token.data();
        } else if (token.data() != joinedEnd) {
          joined = false;
        }
        joinedEnd = token.data() + token.size();
      }
      if (joined) {
        if (joinedStart != nullptr) text.append(joinedStart, joinedEnd);
      } else {
        for (size_t j = 1; j < item.size(); ++j) text += item[j];
      }
      ctx.statement.argTokenCount[static_cast<size_t>(k)] = itemEnd - position;
      position = itemEnd + 1;
    } else {
      break;
    }
  }
}

void RebuildAsCall(Context& ctx, int position) {
  std::string name(Tok(ctx, position));
  DeleteStatementTail(ctx, position + 1);
  DeleteToken(ctx, position);
  if (!ArgText(ctx.statement, 1).empty() && ArgText(ctx.statement, 1)[0] == '(') {
    name = "CALL " + name;
    ArgTextRef(ctx.statement, 1) = "(" + ArgText(ctx.statement, 1);
    ArgTextRef(ctx.statement, ctx.statement.argCount) += ")";
  }
  for (int k = ctx.statement.argCount; k >= 1; --k) {
    InsertToken(
        ctx, position,
        k == ctx.statement.argCount ? ArgText(ctx.statement, k) : ArgText(ctx.statement, k) + ",");
  }
  InsertToken(ctx, position, name);
}

void ReplaceWithCall(Context& ctx, std::initializer_list<std::string_view> first, int position) {
  const std::string_view name = Tok(ctx, position);
  // The joined texts begin with "(" only when the first one does.
  bool parenthesized = first.size() != 0 && !first.begin()->empty() && (*first.begin())[0] == '(';
  // Room for the whole text, so that it grows once.
  size_t length = name.size() + first.size() + 9;
  for (std::string_view part : first) length += part.size();
  for (int k = 1; k <= ctx.statement.argCount; ++k) length += ArgText(ctx.statement, k).size() + 1;
  std::string& text = ctx.statement.callText;
  text.clear();
  text.reserve(length);
  if (parenthesized) {
    text.append(" CALL ").append(name).append("(");
  } else {
    text.append(name).append(" ");
  }
  bool firstPart = true;
  for (std::string_view part : first) {
    if (!firstPart) text += ",";
    text.append(part);
    firstPart = false;
  }
  text += ",";
  for (int k = 1; k <= ctx.statement.argCount; ++k) {
    const std::string& item = ArgText(ctx.statement, k);
    if (!item.empty()) text.append(item).append(",");
  }
  while (!text.empty() && text.back() == ',') text.pop_back();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (parenthesized) text += ")";
  DeleteStatementTail(ctx, position);
  InsertTokens(ctx, position, {text, ":"});
}

}  // namespace verto
