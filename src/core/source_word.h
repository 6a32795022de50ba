// The words of a statement as the source wrote them. The expression pass
// gives the names of the keyword tables a "249"; the notes about what a
// program wrote read the name it gave.
#ifndef VERTO_CORE_SOURCE_WORD_H_
#define VERTO_CORE_SOURCE_WORD_H_

#include <string>
#include <string_view>

#include "core/context.h"
#include "core/text.h"

namespace verto {

// The keyword form of token i as the source wrote it: a token the
// expression pass renamed reads as it was before. Held in place when it is
// short; valid while the statement's renames stand.
class SourceKeyword {
 public:
  SourceKeyword(const Context& ctx, int i);
  SourceKeyword(const SourceKeyword&) = delete;
  SourceKeyword& operator=(const SourceKeyword&) = delete;
  std::string_view view() const { return view_; }
  operator std::string_view() const { return view_; }
  bool operator==(std::string_view other) const { return view_ == other; }

 private:
  KeywordForm form_;
  std::string_view view_;
};
// The keyword form the source wrote for `keyword` (a token's keyword form):
// its form before the expression pass renamed it, or `keyword` itself.
std::string_view SourceKeywordOf(const Context& ctx, std::string_view keyword);
// Token i without its blanks, as the source wrote it (letter case kept).
std::string SourceText(const Context& ctx, int i);

}  // namespace verto

#endif  // VERTO_CORE_SOURCE_WORD_H_
