// The graphics statements of a SCREEN 13 program as calls of the graphics
// support library, and PALETTE and GET/PUT arrays for other screen modes.
#ifndef VERTO_GRAPHICS_GRAPHICS_STATEMENTS_H_
#define VERTO_GRAPHICS_GRAPHICS_STATEMENTS_H_

#include <string>
#include <string_view>

#include "core/context.h"

namespace verto {

// The note before a statement that has no screen-13 form (DRAW, WINDOW,
// VIEW); the statement stays as it is.
void NoteNotConverted(Context& ctx, std::string_view keyword);

// Each works on the statement whose keyword is at `s`; `next` is the
// keyword form of the token after it.
void RewriteLine(Context& ctx, int s, std::string_view next);
void RewriteGet(Context& ctx, int s, std::string_view next);
void RewritePut(Context& ctx, int s, std::string_view next);
void RewriteCircle(Context& ctx, int s);
void RewritePset(Context& ctx, int s, std::string_view keyword);
void RewritePaint(Context& ctx, int s);
void RewriteColor(Context& ctx, int s);
void RewriteScreen13Cls(Context& ctx, int s);
void RewritePalette(Context& ctx, int s, std::string_view next);
// GET and PUT with an indexed array, wrapped in ChangeArray and RestoreArray.
void RewriteGraphicsArray(Context& ctx, int s, std::string_view keyword,
                          std::string_view next);

}  // namespace verto

#endif  // VERTO_GRAPHICS_GRAPHICS_STATEMENTS_H_
