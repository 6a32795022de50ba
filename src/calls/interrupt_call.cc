#include "calls/interrupt_call.h"

#include <string_view>
#include <vector>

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
    // The statement's tokens are rebuilt in one pass, so that a line of
    // many fields costs no more than its length.
    std::vector<std::string> rebuilt;
    bool changed = false;
    for (int i = first; i <= last; ++i) {
      const std::string& token = Tok(ctx, i);
      std::string t = TrimUpper(token);
      size_t dot = t.find('.');
      const char* constant = nullptr;
      if (t.substr(0, dot) == variable) {
        ctx.registerSupportUsed = 1;
        // Only the ten register fields have a REG form; any other use of
        // the record stays as written.
        constant = RegisterConstant(dot == std::string::npos ? t : t.substr(dot + 1));
      }
      if (constant == nullptr) {
        rebuilt.push_back(token);
        continue;
      }
      const std::string& before = rebuilt.empty() ? Tok(ctx, first - 1) : rebuilt.back();
      rebuilt.push_back(TrimBlanks(before) == "(" ? "REG" : " REG");
      rebuilt.push_back("(");
      rebuilt.push_back(constant);
      rebuilt.push_back(")");
      changed = true;
    }
    if (!changed) continue;
    int added = static_cast<int>(rebuilt.size()) - (last - first + 1);
    DeleteTokens(ctx, first, last - first + 1);
    InsertTokens(ctx, first, std::move(rebuilt));
    last += added;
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
