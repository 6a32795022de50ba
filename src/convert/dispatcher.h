// The statement dispatcher: routes a statement by its keyword to its
// rewrite, then to the graphics stage.
#ifndef VERTO_CONVERT_DISPATCHER_H_
#define VERTO_CONVERT_DISPATCHER_H_

#include "core/context.h"

namespace verto {

// Converts the statement that begins at `statementStart` in place; the
// CALL rule and some rewrites move `statementStart` forward.
void ConvertStatement(Context& ctx, int& statementStart);

}  // namespace verto

#endif  // VERTO_CONVERT_DISPATCHER_H_
