/*
 * Both lookups only read the conversion state: default types by initial letter, declared strings
 * in the tables of the current scope, fixed-length ones first.
 */
#include "declarations/declared_names.h"

#include "core/name_table.h"
#include "core/text.h"

namespace verto {

const std::string& DefaultTypeOf(const Context& ctx, char c) {
  static const std::string kNone;
  char upper = UpperChar(c);
  if (upper < 'A' || upper > 'Z') return kNone;
  // Entries count from 1: 'A' gives 1, 'Z' gives 26.
  return ctx.defTypes[static_cast<size_t>(upper - 'A' + 1)];
}

void LookUpStringName(const Context& ctx, std::string_view text, int& isFixedString,
                      int& isVariableString) {
  const KeywordForm upper(text);
  std::string_view key = StripTypeSuffix(upper.view());
  if (ctx.insideProcedure == 1) {
    // Inside a procedure the module's own tables are not searched, only the names recorded as
    // shared.
    isFixedString = FindName(key, ctx.procFixedStringNames) | FindName(key, ctx.sharedFixedStringNames);
  } else {
    isFixedString = FindName(key, ctx.moduleFixedStringNames);
  }
  // On this return isVariableString keeps whatever value the caller gave it.
  if (isFixedString != 0) return;
  if (ctx.insideProcedure == 1) {
    isVariableString = FindName(key, ctx.procStringNames) | FindName(key, ctx.sharedStringNames);
  } else {
    isVariableString = FindName(key, ctx.moduleStringNames);
  }
}

}  // namespace verto
