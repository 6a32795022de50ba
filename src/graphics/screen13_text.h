// PRINT and INPUT in screen mode 13 as calls of PRINT13 and INPUT13.
#ifndef VERTO_GRAPHICS_SCREEN13_TEXT_H_
#define VERTO_GRAPHICS_SCREEN13_TEXT_H_

#include <string>
#include <string_view>

#include "core/context.h"

namespace verto {

// One PRINT13 call per printed item; numbers through STR$.
void RewriteScreen13Print(Context& ctx, int s, std::string_view next);
// PRINT13 for the prompt, then one INPUT13 call per variable; numeric
// variables are read through a string and VAL.
void RewriteScreen13Input(Context& ctx, int s, std::string_view next);

}  // namespace verto

#endif  // VERTO_GRAPHICS_SCREEN13_TEXT_H_
