// The expression pass over every statement before it is dispatched.
#ifndef VERTO_CALLS_EXPRESSIONS_H_
#define VERTO_CALLS_EXPRESSIONS_H_

#include "core/context.h"

namespace verto {

// Token-level rewrites of the statement from `first` to `last`: the "249"
// suffix, renamed functions and NOT, VARSEG and VARPTR on strings, POINT in
// screen 13, and finally the register fields.
void RewriteExpressions(Context& ctx, int first, int last);
// 1 when a "," token comes at or after p before a ":" or "'" token, else
// 0; POINT with a comma after it is the two-argument form. `stop`, when
// given, receives the index of the token the search stopped at.
int CommaFollows(const Context& ctx, int p, int* stop = nullptr);

}  // namespace verto

#endif  // VERTO_CALLS_EXPRESSIONS_H_
