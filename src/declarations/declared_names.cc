/*
 * Answers questions about a name from the tables that ScanDeclarations fills, choosing between
 * module and procedure tables by whether conversion is currently inside a procedure.
 */
#include "declarations/declared_names.h"

#include "core/name_table.h"
#include "core/text.h"

namespace verto {

const std::string& DefaultTypeOf(const ProgramState& program, char c) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  char upper = UpperChar(c);
  if (upper < 'A' || upper > 'Z') return kNone;
  // Slots count from 1: 'c' becomes 'C', slot 3.
  return program.defTypes[static_cast<size_t>(upper - 'A' + 1)];
}

void LookUpStringName(const ProgramState& program, std::string_view text, int& isFixedString,
                      int& isVariableString) {
  const KeywordForm upper(text);
  std::string_view key = StripTypeSuffix(upper.view());
  if (program.insideProcedure) {
    // A module-level name counts inside a procedure only if it was declared SHARED.
    isFixedString =
        FindName(key, program.procFixedStringNames) | FindName(key, program.sharedFixedStringNames);
  } else {
    isFixedString = FindName(key, program.moduleFixedStringNames);
  }
  // isVariableString is left unwritten here, so the caller must initialise it.
  if (isFixedString != 0) return;
  if (program.insideProcedure) {
    isVariableString =
        FindName(key, program.procStringNames) | FindName(key, program.sharedStringNames);
  } else {
    isVariableString = FindName(key, program.moduleStringNames);
  }
}

}  // namespace verto
