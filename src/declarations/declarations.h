// What the program declares: the declared-string tables, the register
// records, and the rebuilding of DIM, REDIM, COMMON, SHARED and STATIC.
#ifndef VERTO_DECLARATIONS_DECLARATIONS_H_
#define VERTO_DECLARATIONS_DECLARATIONS_H_

#include <string>
#include <string_view>

#include "core/context.h"

namespace verto {

enum class DeclarationKind { kDim, kCommon, kStatic, kShared };

// Records the names of the declaration at `s` (its first token DIM, REDIM
// or the DIM that replaced COMMON, STATIC or SHARED), removes register
// records and rebuilds the statement for its kind.
void ScanDeclarations(Context& ctx, DeclarationKind kind, int s);
// The position (from 1) of the first token of item k whose keyword form is
// `key`; 0 when there is none.
int FindItemToken(const StatementState& statement, std::string_view key, int k);
// Empties item k of the argument table (its tokens stay).
void ClearItem(StatementState& statement, int k);

// The rebuilds (declaration_rebuilds.cc), working on the argument table
// that ScanDeclarations left.
void RebuildDimList(Context& ctx, int s);
void RebuildCommonList(Context& ctx, int s);
void RebuildStaticList(Context& ctx, int s);
void BuildSharedLine(Context& ctx);
void BuildStaticDimLine(Context& ctx);
// The item's text cut before the blank in front of AS, with the subscripts
// of an array removed: [ a(1 TO 10) AS INTEGER] gives [ a()].
std::string NamePart(const std::string& item);

}  // namespace verto

#endif  // VERTO_DECLARATIONS_DECLARATIONS_H_
