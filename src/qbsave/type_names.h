// The type codes of binary saves: suffix characters, built-in type names
// and DEFtype keywords, per version.
#ifndef VERTO_QBSAVE_TYPE_NAMES_H_
#define VERTO_QBSAVE_TYPE_NAMES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace verto::qbsave {

// The suffix a type code prints as ("%", "&", "!", "#", "$", and "@" in
// 7.1); empty for 0, nullptr for a code the version does not have.
const char* TypeSuffix(unsigned code, bool qbx71);
// The keyword of a built-in type code in AS clauses (ANY, INTEGER, ...), or
// nullptr when the code is not a built-in of the version.
const char* BuiltInTypeName(unsigned code, bool qbx71);

// The default type of each letter A-Z, as a type code.
using LetterTypes = std::array<uint8_t, 26>;
// The language default: every letter SINGLE.
LetterTypes DefaultLetterTypes();
// Applies a DEFtype record (a 32-bit mask: letters in bits 31..6, A at bit
// 31, the type code in the low 6 bits).
void ApplyDefType(LetterTypes& types, uint32_t mask);
// The statement of a DEFtype record: `DEFINT A-C, X`; empty when the type
// code is not one of the version's.
std::string DefTypeStatement(uint32_t mask, bool qbx71);

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_TYPE_NAMES_H_
