// Reading screen points, (x, y), STEP (dx, dy) and two-point rectangles,
// into coordinate texts.
#ifndef VERTO_GRAPHICS_COORDINATES_H_
#define VERTO_GRAPHICS_COORDINATES_H_

#include <string>

#include "core/context.h"

namespace verto {

// A point at `position` ("STEP" or "("); `position` ends at its ")".
void ParsePoint(Context& ctx, int& position, std::string& x, std::string& y);
// Two points joined by "-", the first of which may be left out.
void ParseTwoPoints(Context& ctx, int& position, std::string& x1, std::string& y1,
                    std::string& x2, std::string& y2);
// The point whose "(" is at `position`, as written.
void ParseAbsolutePoint(Context& ctx, int& position, std::string& x, std::string& y);

}  // namespace verto

#endif  // VERTO_GRAPHICS_COORDINATES_H_
