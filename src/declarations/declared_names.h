// What the declarations converted so far say of a name: whether it is a
// declared string, and the default type of its initial letter.
#ifndef VERTO_DECLARATIONS_DECLARED_NAMES_H_
#define VERTO_DECLARATIONS_DECLARED_NAMES_H_

#include <string>
#include <string_view>

#include "core/context.h"

namespace verto {

// Whether `text` names a declared fixed-length string, and (only when it
// does not) whether it names a declared variable-length string.
void LookUpStringName(const ProgramState& program, std::string_view text, int& isFixedString,
                      int& isVariableString);
// The default type of names that begin with `c` ("" for a non-letter).
const std::string& DefaultTypeOf(const ProgramState& program, char c);

}  // namespace verto

#endif  // VERTO_DECLARATIONS_DECLARED_NAMES_H_
