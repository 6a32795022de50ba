#include "declarations/declared_names.h"

#include "core/name_table.h"
#include "core/text.h"

namespace verto {

const std::string& DefaultTypeOf(const Context& ctx, char c) {
  static const std::string kNone;
  char upper = UpperChar(c);
  if (upper < 'A' || upper > 'Z') return kNone;
  return ctx.program.defTypes[static_cast<size_t>(upper - 'A' + 1)];
}

void LookUpStringName(const Context& ctx, std::string_view text, int& isFixedString,
                      int& isVariableString) {
  const KeywordForm upper(text);
  std::string_view key = StripTypeSuffix(upper.view());
  if (ctx.program.insideProcedure) {
    isFixedString = FindName(key, ctx.program.procFixedStringNames) | FindName(key, ctx.program.sharedFixedStringNames);
  } else {
    isFixedString = FindName(key, ctx.program.moduleFixedStringNames);
  }
  if (isFixedString != 0) return;
  if (ctx.program.insideProcedure) {
    isVariableString = FindName(key, ctx.program.procStringNames) | FindName(key, ctx.program.sharedStringNames);
  } else {
    isVariableString = FindName(key, ctx.program.moduleStringNames);
  }
}

}  // namespace verto
