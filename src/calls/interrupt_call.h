// CALL INTERRUPT and INTERRUPTX, and the uses of register-record fields.
#ifndef VERTO_CALLS_INTERRUPT_CALL_H_
#define VERTO_CALLS_INTERRUPT_CALL_H_

#include <string>

#include "core/context.h"

namespace verto {

// Replaces each register-record field (inRegs.ax) in the statement from
// `first` to `last` by REG(%AX); DIM and REDIM are left alone.
void RewriteRegisterFields(Context& ctx, int first, int last);
// CALL INTERRUPT(n, in, out) and its forms become CALL INTERRUPT n; `pos`
// indexes the INTERRUPT token and moves when " CALL" is put before it.
void ConvertInterruptCall(Context& ctx, int& pos, const std::string& next);

}  // namespace verto

#endif  // VERTO_CALLS_INTERRUPT_CALL_H_
