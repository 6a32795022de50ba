// Notes on DIR$ and CURDIR$ as names a program gives its own variables
// and functions: QuickBASIC 4.5 has no such functions, PowerBASIC has.
#ifndef VERTO_STATEMENTS_OWN_FUNCTION_NOTES_H_
#define VERTO_STATEMENTS_OWN_FUNCTION_NOTES_H_

#include <string_view>

#include "core/context.h"
#include "core/name_table.h"

namespace verto {

// Notes the statement at `start` once for each of DIR$ and CURDIR$ that it
// declares, assigns, reads into or defines as a function or parameter, in
// the order of their first such place. Calls of the functions get none.
void NoteOwnFunctionNames(Context& ctx, int start);
// Adds DIR$ and CURDIR$ to `filter`.
void AddOwnFunctionNames(NameFilter& filter);
// True for DIR$ and CURDIR$ (in any letter case).
bool IsOwnFunctionName(std::string_view word);

}  // namespace verto

#endif  // VERTO_STATEMENTS_OWN_FUNCTION_NOTES_H_
