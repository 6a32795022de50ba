#include "calls/interrupt_call.h"

#include <string_view>

#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

struct RegisterField {
  std::string_view field;
  const char* constant;
};

// The register fields in the order they are tested, with their equates.
constexpr RegisterField kRegisterFields[] = {
    {"FLAGS", "%FLAGS"}, {"AX", "%AX"}, {"BX", "%BX"}, {"CX", "%CX"}, {"DX", "%DX"},
    {"SI", "%SI"},       {"DI", "%DI"}, {"BP", "%BP"}, {"DS", "%DS"}, {"ES", "%ES"},
};

const char* RegisterConstant(std::string_view field) {
  for (const RegisterField& entry : kRegisterFields) {
    if (entry.field == field) return entry.constant;
  }
  return nullptr;
}

}  // namespace

void RewriteRegisterFields(Context& ctx, int first, int last) {
  std::string head = KeyTok(ctx, first);
  if (head == "DIM" || head == "REDIM") return;
  for (const std::string& variable : ctx.registerVariables) {
    for (int i = first; i <= last; ++i) {
      std::string t = KeyTok(ctx, i);
      size_t dot = t.find('.');
      if (t.substr(0, dot) != variable) continue;
      ctx.registerSupportUsed = 1;
      const std::string& token = Tok(ctx, i);
      size_t tokenDot = token.find('.');
      std::string field = tokenDot == std::string::npos
                              ? std::string(TrimBlanks(UpperCase(token)))
                              : std::string(TrimBlanks(UpperCase(token.substr(tokenDot + 1))));
      // Only the ten register fields have a REG form; any other use of the
      // record stays as written.
      const char* constant = RegisterConstant(field);
      if (constant == nullptr) continue;
      SetToken(ctx, i, TrimBlanks(Tok(ctx, i - 1)) == "(" ? "REG" : " REG");
      InsertToken(ctx, i + 1, "(");
      InsertToken(ctx, i + 2, constant);
      InsertToken(ctx, i + 3, ")");
      last += 3;
    }
  }
}

void ConvertInterruptCall(Context& ctx, int& pos, const std::string& next) {
  if (KeyTok(ctx, pos - 1) != "CALL") {
    InsertToken(ctx, pos, " CALL");
    ++pos;
  }
  SetToken(ctx, pos, " INTERRUPT ");
  if (next == "(") DeleteToken(ctx, pos + 1);
  // Keep the interrupt number, all of its expression up to the first comma
  // outside parentheses (or the call's closing parenthesis).
  int p = pos + 1;
  int depth = 0;
  for (;; ++p) {
    const std::string& token = Tok(ctx, p);
    if (IsTerminator(token)) break;
    CheckInsideLine(ctx, p, "the interrupt number");
    std::string_view t = TrimBlanks(token);
    if (t == "," && depth == 0) break;
    if (t == "(") ++depth;
    if (t == ")" && --depth < 0) break;
  }
  DeleteStatementTail(ctx, p);
}

}  // namespace verto
