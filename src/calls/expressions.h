// The expression pass over every statement before it is dispatched.
#ifndef VERTO_CALLS_EXPRESSIONS_H_
#define VERTO_CALLS_EXPRESSIONS_H_

#include <string>
#include <string_view>

#include "core/context.h"
#include "core/name_table.h"

namespace verto {

// Words whose presence in a statement a caller asks the pass about: their
// filter bits, and the test of a name (in any letter case) whose bit is
// set.
struct WatchedWords {
  NameFilter filter;
  bool (*holds)(std::string_view name) = nullptr;
};
// What the pass saw of the words of a statement, as the source wrote them.
struct WordsSeen {
  bool watched = false;     // a name of the watched words, or one ending with "@"
  bool thenOrElse = false;  // a THEN or ELSE token
};
// Token-level rewrites of the statement from `first` to `last`: the "249"
// suffix, renamed functions and NOT, VARSEG and VARPTR on strings, POINT in
// screen 13, and finally the register fields. Tells which of `watched` and
// THEN or ELSE it saw, so that the steps that ask for them need not look
// at other statements.
// `passWords` lets through (NameFilter::HasBit) every name the pass renames
// or rewrites whatever the tables hold (NamesRenamedAlways), the watched
// words and THEN and ELSE: a word whose bit neither it nor the tables the
// pass asks (NameTablesMayHold) hold is passed over at once unless it may
// name a register record.
WordsSeen RewriteExpressions(Context& ctx, int first, int last, const WatchedWords& watched,
                             const NameFilter& passWords);
// What the pass may do with a token whose keyword form is `word` (a name:
// it begins with a letter): leave it alone, only rename it (a function
// PowerBASIC spells differently, or the "249" suffix), or anything else
// (VARSEG, VARPTR, POINT, register records, which it may also note). A
// statement whose every name is left alone comes out of the pass as it
// went in.
enum class NameFate { kAlone, kRenamed, kRewritten };
NameFate FateOfName(const Context& ctx, std::string_view word);
// For a kRenamed name, appends to `text` what the pass writes in place of
// its token: `token` is the token as the tokenizer cuts it (the blanks
// before the name and the name), `next` the token after it (its first
// character is enough). False when the pass may do more after all (the
// renamed token names a register record).
bool RenamedToken(const Context& ctx, std::string_view word, std::string_view token,
                  std::string_view next, std::string& text);
// The filter of the names the pass rewrites whatever the tables hold.
const NameFilter& NamesRenamedAlways();
// False when no table the pass looks names up in holds a name whose filter
// bit (FilterBit) is `bit`.
inline bool NameTablesMayHold(const Context& ctx, unsigned bit) {
  return ctx.run.pbOnlyNames.filter.HasBit(bit) || ctx.run.pbOnlyFunctionNames.filter.HasBit(bit) ||
         (InScreen13(ctx) && ctx.run.screen13Names.filter.HasBit(bit));
}
// 1 when a "," token comes at or after p before a ":" or "'" token, else
// 0; POINT with a comma after it is the two-argument form. `stop`, when
// given, receives the index of the token the search stopped at.
int CommaFollows(const Context& ctx, int p, int* stop = nullptr);

}  // namespace verto

#endif  // VERTO_CALLS_EXPRESSIONS_H_
