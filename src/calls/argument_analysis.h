// Telling from source text alone which type suffix a copy of an argument
// needs and whether a name is a declared string.
#ifndef VERTO_CALLS_ARGUMENT_ANALYSIS_H_
#define VERTO_CALLS_ARGUMENT_ANALYSIS_H_

#include <string>

#include "core/context.h"

namespace verto {

// The type suffix ("", "$", "%", "&", "!" or "#") that a temporary holding
// a copy of the argument must carry; the text comes trimmed of blanks.
std::string ArgumentTypeSuffix(const Context& ctx, const std::string& argumentText);
// Whether `text` names a declared fixed-length string, and (only when it
// does not) whether it names a declared variable-length string.
void LookUpStringName(const Context& ctx, const std::string& text, int& isFixedString,
                      int& isVariableString);
// The default type of names that begin with `c` ("" for a non-letter).
const std::string& DefaultTypeOf(const Context& ctx, char c);

}  // namespace verto

#endif  // VERTO_CALLS_ARGUMENT_ANALYSIS_H_
