// The argument table: the comma- and semicolon-separated items of a
// statement, and the rebuilding of a statement as a call from them.
#ifndef VERTO_CORE_ARGUMENT_LIST_H_
#define VERTO_CORE_ARGUMENT_LIST_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/context.h"

namespace verto {

// Finds the token that ends the list item beginning at `start` (a "," or
// ";" outside parentheses, or a terminator) and its keyword form; sets
// statementEnded and itemEmpty.
void NextListItem(Context& ctx, int start, int& itemEnd, std::string& separator);
// Fills the argument table from the items that begin at `position`;
// `position` ends after the last item.
void SplitArguments(Context& ctx, int& position);
// Rebuilds the statement from its name token at `position` and the table:
// name, item 1 ",", ..., item n.
void RebuildAsCall(Context& ctx, int position);
// Replaces the statement at `position` (its first token already the new
// routine's name) by one token made of the name, the `first` texts joined
// by "," and the non-empty items, followed by a ":" token.
void ReplaceWithCall(Context& ctx, std::initializer_list<std::string_view> first, int position);

// Item k of the table: its text, its token j (from 1), its token count.
const std::string& ArgText(const StatementState& statement, int k);
std::string& ArgTextRef(StatementState& statement, int k);
// Sets item k's text; `text` is taken by value, so it may be another item's.
void SetArgText(StatementState& statement, int k, std::string text);
// A token is the text the token had when the table was filled, valid
// while the statement is converted.
inline std::string_view ArgToken(const StatementState& statement, int k, int j) {
  if (k < 0 || k >= static_cast<int>(statement.argTokens.size())) return {};
  const auto& item = statement.argTokens[static_cast<size_t>(k)];
  if (j < 0 || j >= static_cast<int>(item.size())) return {};
  return item[static_cast<size_t>(j)];
}
inline int ArgTokenCount(const StatementState& statement, int k) {
  if (k < 0 || k >= static_cast<int>(statement.argTokenCount.size())) return 0;
  return statement.argTokenCount[static_cast<size_t>(k)];
}
const std::string& ArgSeparator(const StatementState& statement, int k);

}  // namespace verto

#endif  // VERTO_CORE_ARGUMENT_LIST_H_
