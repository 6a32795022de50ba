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


// Whether the token names one of the register records (with or without a
// field), and the register constant of its field ("%AX" for inRegs.ax) when
// the field is a register's, else nullptr.
const char* FieldConstant(std::string_view token, const std::vector<std::string>& variables,
                          bool& named) {
  named = false;
  std::string_view t = TrimBlanksAndTabs(token);
  if (t.empty() || !IsLetter(t[0])) return nullptr;
  size_t dot = t.find('.');
  std::string_view base = t.substr(0, dot);
  for (const std::string& variable : variables) {
    if (base.size() != variable.size()) continue;
    size_t i = 0;
    while (i < base.size() && UpperChar(base[i]) == variable[i]) ++i;
    if (i < base.size()) continue;
    named = true;
    return RegisterConstant(UpperCase(dot == std::string_view::npos ? t : t.substr(dot + 1)));
  }
  return nullptr;
}

}  // namespace

void RewriteRegisterFields(Context& ctx, int first, int last) {
  std::string head = KeyTok(ctx, first);
  if (head == "DIM" || head == "REDIM") return;
  const std::vector<std::string>& variables = ctx.registerVariables;
  // Most statements name no register field: find the first that does
  // before anything is rebuilt.
  int begin = first;
  const char* constant = nullptr;
  for (; begin <= last && constant == nullptr; ++begin) {
    bool named = false;
    constant = FieldConstant(Tok(ctx, begin), variables, named);
    if (named) ctx.registerSupportUsed = 1;
  }
  if (constant == nullptr) return;
  --begin;
  // From there the statement is rebuilt in one pass, so that a line of many
  // fields costs no more than its length.
  std::vector<std::string> rebuilt;
  rebuilt.reserve(static_cast<size_t>(last - begin + 1) + 3);
  for (int i = begin; i <= last; ++i) {
    bool named = false;
    constant = FieldConstant(Tok(ctx, i), variables, named);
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
