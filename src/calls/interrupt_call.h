// CALL INTERRUPT and INTERRUPTX, and the uses of register-record fields.
#ifndef VERTO_CALLS_INTERRUPT_CALL_H_
#define VERTO_CALLS_INTERRUPT_CALL_H_

#include <string>
#include <string_view>

#include "core/context.h"

namespace verto {

// For a token in keyword form: whether it names a register record (with
// or without a field), and the register constant of its field ("%AX" for
// INREGS.AX), or nullptr when the field is no register's.
const char* RegisterFieldConstant(const ProgramState& program, std::string_view keyword,
                                  bool& named);
// True when a token in keyword form names a register record, with or
// without a field: RecordNamedBy makes the test, NamesRegisterRecord first
// passes over the many words that begin like no record or are of no
// record's length, without a call.
bool RecordNamedBy(const ProgramState& program, std::string_view keyword);
inline bool NamesRegisterRecord(const Context& ctx, std::string_view keyword) {
  return !keyword.empty() && ctx.program.registerVariables.MayName(keyword) &&
         RecordNamedBy(ctx.program, keyword);
}
// Replaces each register-record field (inRegs.ax) from `begin`, the first
// token with one, to `last` by REG(%AX). The expression pass finds `begin`
// and leaves DIM and REDIM alone.
void RewriteRegisterFields(Context& ctx, int begin, int last);
// CALL INTERRUPT(n, in, out) and its forms become CALL INTERRUPT n; `pos`
// indexes the INTERRUPT token and moves when " CALL" is put before it.
void ConvertInterruptCall(Context& ctx, int& pos, std::string_view next);

}  // namespace verto

#endif  // VERTO_CALLS_INTERRUPT_CALL_H_
