// The type suffix that a copy of a call's argument needs, told from the
// argument's text alone.
#ifndef VERTO_CALLS_ARGUMENT_ANALYSIS_H_
#define VERTO_CALLS_ARGUMENT_ANALYSIS_H_

#include <string>

#include "core/context.h"

namespace verto {

// The type suffix ("", "$", "%", "&", "!" or "#") that a temporary holding
// a copy of the argument must carry; the text comes trimmed of blanks.
std::string ArgumentTypeSuffix(const ProgramState& program, const std::string& argumentText);

}  // namespace verto

#endif  // VERTO_CALLS_ARGUMENT_ANALYSIS_H_
