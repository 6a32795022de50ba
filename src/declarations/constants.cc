#include "declarations/constants.h"

#include <string>

#include "core/text.h"
#include "core/token_list.h"

namespace verto {

void RewriteConstants(Context& ctx, int& statementStart) {
  int& p = statementStart;
  std::string names;
  int depth = 0;  // commas inside parentheses belong to a value
  for (;;) {
    ++p;
    std::string_view t = TrimBlanks(Tok(ctx, p));
    if (t == "(") ++depth;
    if (t == ")") --depth;
    if (t == "," && depth <= 0) {
      SetToken(ctx, p, ":");
      t = ":";
    }
    if (t != "=" && p < ctx.tokenCount) continue;
    if (p < ctx.tokenCount) {
      names += "," + Tok(ctx, p - 1);
      continue;
    }
    if (ctx.insideProcedure == 0) {
      size_t first = names.find_first_not_of(',');
      EmitLine(ctx, "SHARED " + (first == std::string::npos ? std::string() : names.substr(first)));
    }
    return;
  }
}

}  // namespace verto
