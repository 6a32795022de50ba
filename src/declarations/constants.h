// CONST definitions become assignments, listed in a SHARED line.
#ifndef VERTO_DECLARATIONS_CONSTANTS_H_
#define VERTO_DECLARATIONS_CONSTANTS_H_

#include "core/context.h"

namespace verto {

// Rewrites the definitions from `statementStart` (the CONST token already
// deleted); `statementStart` ends at the last token examined.
void RewriteConstants(Context& ctx, int& statementStart);

}  // namespace verto

#endif  // VERTO_DECLARATIONS_CONSTANTS_H_
