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

// The register constant for a token that names `variable` with a register
// field ("%AX" for inRegs.ax), or nullptr. `named` tells whether the token
// names the variable at all.
const char* FieldConstant(std::string_view token, const std::string& variable, bool& named) {
  std::string_view t = TrimBlanksAndTabs(token);
  size_t dot = t.find('.');
  std::string_view base = t.substr(0, dot);
  named = false;
  if (base.size() != variable.size()) return nullptr;
  for (size_t i = 0; i < base.size(); ++i) {
    if (UpperChar(base[i]) != variable[i]) return nullptr;
  }
  named = true;
  std::string field = UpperCase(dot == std::string_view::npos ? t : t.substr(dot + 1));
  return RegisterConstant(field);
}

void RewriteRegisterFields(Context& ctx, int first, int last) {
  std::string head = KeyTok(ctx, first);
  if (head == "DIM" || head == "REDIM") return;
  for (const std::string& variable : ctx.registerVariables) {
    // Most statements name no register field: find the first that does
    // before anything is rebuilt.
    int begin = first;
    const char* constant = nullptr;
    for (; begin <= last && constant == nullptr; ++begin) {
      bool named = false;
      constant = FieldConstant(Tok(ctx, begin), variable, named);
      if (named) ctx.registerSupportUsed = 1;
    }
    if (constant == nullptr) continue;
    --begin;
    // From there the statement is rebuilt in one pass, so that a line of
    // many fields costs no more than its length.
    std::vector<std::string> rebuilt;
    rebuilt.reserve(static_cast<size_t>(last - begin + 1) + 3);
    for (int i = begin; i <= last; ++i) {
      bool named = false;
      constant = FieldConstant(Tok(ctx, i), variable, named);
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
    int replaced = last - begin + 1;
    int added = static_cast<int>(rebuilt.size()) - replaced;
    DeleteTokens(ctx, begin, replaced);
    InsertTokens(ctx, begin, std::move(rebuilt));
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
