#include "core/source_word.h"

#include "core/token_list.h"

namespace verto {

namespace {

// The rename of the statement whose new keyword form is `keyword`, or
// nullptr when the pass renamed no such token.
const std::pair<std::string, std::string>* RenameOf(const StatementState& statement,
                                                    std::string_view keyword) {
  for (const auto& rename : statement.renamedWords) {
    if (rename.first == keyword) return &rename;
  }
  return nullptr;
}

}  // namespace

std::string_view SourceKeywordOf(const Context& ctx, std::string_view keyword) {
  const auto* rename = RenameOf(ctx.statement, keyword);
  return rename != nullptr ? std::string_view(rename->second) : keyword;
}

SourceKeyword::SourceKeyword(const Context& ctx, int i) : form_(Tok(ctx, i)), view_(form_) {
  if (!ctx.statement.renamedWords.empty()) view_ = SourceKeywordOf(ctx, view_);
}

std::string SourceText(const Context& ctx, int i) {
  std::string text(TrimBlanksAndTabs(Tok(ctx, i)));
  if (ctx.statement.renamedWords.empty()) return text;
  const auto* rename = RenameOf(ctx.statement, KeywordForm(text));
  if (rename == nullptr) return text;
  // The new name is the old one with "249" put in: it goes where the two
  // first differ.
  const std::string& renamed = rename->first;
  const std::string& original = rename->second;
  if (renamed.size() != original.size() + 3 || text.size() != renamed.size()) return text;
  size_t at = 0;
  while (at < original.size() && renamed[at] == original[at]) ++at;
  text.erase(at, 3);
  return text;
}

}  // namespace verto
