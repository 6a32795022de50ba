// The rebuilt DIM, COMMON and STATIC statements and the SHARED and DIM lines
// written after the converted line.
#include <string>
#include <string_view>
#include <vector>

#include "core/argument_list.h"
#include "core/text.h"
#include "core/token_list.h"
#include "declarations/declarations.h"

namespace verto {

namespace {

bool IsArrayItem(const std::string& item) { return Contains(item, "("); }
bool IsTypedItem(const std::string& item) { return FindUpper(item, " AS ") != std::string::npos; }
bool IsTypedScalar(const std::string& item) { return IsTypedItem(item) && !IsArrayItem(item); }

// Removes the statement at s and puts `head` and `items` in its place; a
// statement that is not the first of its line keeps a ":" between it and
// the statement before it.
void RebuildInPlace(Context& ctx, int s, const std::string& head,
                    const std::vector<std::string>& items) {
  DeleteStatementTail(ctx, s);
  if (items.empty()) return;
  if (ctx.line.colonCount > 1) InsertToken(ctx, s, ":");
  InsertToken(ctx, s, head);
  InsertTokens(ctx, s + 1, items);
}

// Item tokens joined as a list: each followed by ",", the last without.
void RebuildList(Context& ctx, int s, bool (*retained)(const std::string&)) {
  std::string head(Tok(ctx, s));
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(ctx.statement.argCount));
  for (int k = 1; k <= ctx.statement.argCount; ++k) {
    const std::string& text = ArgText(ctx.statement, k);
    if (!text.empty() && retained(text)) items.emplace_back(text).push_back(',');
  }
  if (!items.empty()) {
    std::string& last = items.back();
    while (!last.empty() && last.back() == ',') last.pop_back();
  }
  RebuildInPlace(ctx, s, head, items);
}

bool IsArrayOrTyped(const std::string& item) { return IsArrayItem(item) || IsTypedItem(item); }

// Appends NamePart(item) to `out`.
void AppendNamePart(std::string& out, std::string_view item) {
  std::string_view text = item;
  size_t as = FindUpper(text, " AS ");
  if (as != std::string_view::npos) text = text.substr(0, as);
  size_t open = text.find('(');
  if (open != std::string_view::npos) {
    size_t close = text.rfind(')');
    if (close != std::string_view::npos && close > open) {
      out.append(text.substr(0, open + 1)).append(text.substr(close));
      return;
    }
  }
  out.append(text);
}

}  // namespace

std::string NamePart(const std::string& item) {
  std::string text;
  AppendNamePart(text, item);
  return text;
}

void RebuildDimList(Context& ctx, int s) { RebuildList(ctx, s, IsArrayOrTyped); }

void RebuildCommonList(Context& ctx, int s) { RebuildList(ctx, s, IsTypedScalar); }

void RebuildStaticList(Context& ctx, int s) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(ctx.statement.argCount));
  for (int k = 1; k <= ctx.statement.argCount; ++k) {
    const std::string& text = ArgText(ctx.statement, k);
    if (text.empty()) continue;
    std::string& item = items.emplace_back();
    AppendNamePart(item, text);
    item += ", ";
  }
  if (!items.empty()) items.back().resize(items.back().size() - 2);
  RebuildInPlace(ctx, s, " STATIC", items);
}

void BuildSharedLine(Context& ctx) {
  ctx.line.deferred.pending = true;
  auto& lines = ctx.line.deferred.lines;
  if (ctx.line.deferred.sharedIndex < 0) {
    // The first SHARED line of this source line; without names it is the
    // empty line the writer then writes.
    ctx.line.deferred.sharedIndex = static_cast<int>(lines.size());
    lines.emplace_back();
  }
  // The names, joined by ", ", are written straight after the line's text,
  // and what goes before them (the line's head, or ", ") is put in after:
  // no string of them is made apart.
  std::string& line = lines[static_cast<size_t>(ctx.line.deferred.sharedIndex)];
  const size_t start = line.size();
  for (int k = 1; k <= ctx.statement.argCount; ++k) {
    const std::string& text = ArgText(ctx.statement, k);
    if (text.empty()) continue;
    if (line.size() > start) line += ", ";
    AppendNamePart(line, text);
  }
  if (line.size() == start) return;  // no names: the line stays as it was
  if (start == 0) {
    line.insert(0, "SHARED");
    line.insert(0, ctx.text.indentation);
  } else {
    line.insert(start, ", ");
  }
}

void BuildStaticDimLine(Context& ctx) {
  std::string scalars;
  for (int k = 1; k <= ctx.statement.argCount; ++k) {
    const std::string& text = ArgText(ctx.statement, k);
    if (text.empty() || !IsTypedScalar(text)) continue;
    if (!scalars.empty()) scalars += ", ";
    scalars += text;
  }
  if (scalars.empty()) return;
  ctx.line.deferred.pending = true;
  ctx.line.deferred.lines.push_back(ctx.text.indentation + "DIM" + scalars);
}

}  // namespace verto
