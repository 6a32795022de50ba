// The words of a statement as the source wrote them. The expression pass
// gives the names of the keyword tables a "249"; the notes about what a
// program wrote read the name it gave.
#ifndef VERTO_CORE_SOURCE_WORD_H_
#define VERTO_CORE_SOURCE_WORD_H_

#include <string>

#include "core/context.h"

namespace verto {

// The keyword form of token i as the source wrote it: a token the
// expression pass renamed reads as it was before.
std::string SourceKeyword(const Context& ctx, int i);
// Token i without its blanks, as the source wrote it (letter case kept).
std::string SourceText(const Context& ctx, int i);

}  // namespace verto

#endif  // VERTO_CORE_SOURCE_WORD_H_
