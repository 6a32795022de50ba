// Calls marked CALLQB, CALLPDSNEAR or CALLPDSFAR into routines written for
// QuickBASIC's calling convention.
#ifndef VERTO_CALLS_FOREIGN_CALL_H_
#define VERTO_CALLS_FOREIGN_CALL_H_

#include "core/context.h"

namespace verto {

enum class ForeignCall { kQb, kPdsNear, kPdsFar };

// Rebuilds the call whose keyword token is at `pos`: copies, descriptor
// records and pointers are prepared on lines emitted before it.
void ConvertForeignCall(Context& ctx, int pos, ForeignCall variant);

}  // namespace verto

#endif  // VERTO_CALLS_FOREIGN_CALL_H_
