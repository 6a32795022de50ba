// The expression pass over every statement before it is dispatched.
#ifndef VERTO_CALLS_EXPRESSIONS_H_
#define VERTO_CALLS_EXPRESSIONS_H_

#include "core/context.h"

namespace verto {

// Token-level rewrites of the statement from `first` to `last`: the "249"
// suffix, renamed functions and NOT, VARSEG and VARPTR on strings, POINT in
// screen 13, and finally the register fields.
void RewriteExpressions(Context& ctx, int first, int last);
// The index of the last "," from p on before the statement's end (a ":"
// or "'" token); 0 when there is none. POINT with a comma after it is the
// two-argument form.
int LastCommaBeforeEnd(const Context& ctx, int p);

}  // namespace verto

#endif  // VERTO_CALLS_EXPRESSIONS_H_
