// CALL ABSOLUTE becomes a call of the inline routine QBABSOLUTE.
#ifndef VERTO_CALLS_ABSOLUTE_CALL_H_
#define VERTO_CALLS_ABSOLUTE_CALL_H_

#include "core/context.h"

namespace verto {

// Rebuilds the CALL ABSOLUTE whose ABSOLUTE token is at `pos`.
void ConvertAbsoluteCall(Context& ctx, int pos);

}  // namespace verto

#endif  // VERTO_CALLS_ABSOLUTE_CALL_H_
