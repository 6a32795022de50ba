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

const char* RegisterFieldConstant(const Context& ctx, std::string_view keyword, bool& named) {
  named = false;
  if (keyword.empty() || !IsLetter(keyword[0]) || !ctx.registerVariables.MayBegin(keyword[0])) {
    return nullptr;
  }
  size_t dot = keyword.find('.');
  std::string_view base = keyword.substr(0, dot);
  if (!ctx.registerVariables.Holds(base)) return nullptr;
  named = true;
  return RegisterConstant(dot == std::string_view::npos ? keyword : keyword.substr(dot + 1));
}

namespace {

const char* FieldConstantOf(const Context& ctx, const std::string& token, bool& named) {
  return RegisterFieldConstant(ctx, KeywordForm(token), named);
}

}  // namespace

void RewriteRegisterFields(Context& ctx, int begin, int last) {
  // The statement is rebuilt in one pass, so that a line of many fields
  // costs no more than its length.
  std::vector<std::string> rebuilt;
  rebuilt.reserve(static_cast<size_t>(last - begin + 1) + 3);
  for (int i = begin; i <= last; ++i) {
    bool named = false;
    const char* constant = FieldConstantOf(ctx, Tok(ctx, i), named);
    if (named) ctx.registerSupportUsed = 1;
    // Only the ten register fields have a REG form; any other use of the
    // record stays as written.
    if (constant == nullptr) {
      rebuilt.push_back(Tok(ctx, i));
      continue;
    }
    const std::string& before = rebuilt.empty() ? Tok(ctx, i - 1) : rebuilt.back();
    rebuilt.push_back(TrimBlanks(before) == "(" ? "REG" : " REG");
    rebuilt.push_back("(");
    rebuilt.push_back(constant);
    rebuilt.push_back(")");
  }
  DeleteTokens(ctx, begin, last - begin + 1);
  InsertTokens(ctx, begin, std::move(rebuilt));
}

void ConvertInterruptCall(Context& ctx, int& pos, std::string_view next) {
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
