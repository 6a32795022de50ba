#include "calls/interrupt_call.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/register_variables.h"
#include "core/source_word.h"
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
  // The fields are two or five characters: the length and the first two
  // characters rule out all but one before the whole is compared.
  if (field.size() < 2) return nullptr;
  for (const RegisterField& entry : kRegisterFields) {
    if (entry.field.size() == field.size() && entry.field[0] == field[0] &&
        entry.field[1] == field[1] && entry.field == field) {
      return entry.constant;
    }
  }
  return nullptr;
}

// RegisterVariables::Holds, with the names compared in place: the pass
// asks this of every token that begins like a record's name.
bool HoldsRecord(const RegisterVariables& records, std::string_view name) {
  for (const std::string& held : records.names()) {
    if (held.size() != name.size()) continue;
    size_t i = 0;
    while (i < name.size() && held[i] == name[i]) ++i;
    if (i == name.size()) return true;
  }
  return false;
}

}  // namespace

const char* RegisterFieldConstant(const ProgramState& program, std::string_view keyword,
                                  bool& named) {
  named = false;
  const RegisterVariables& records = program.registerVariables;
  if (keyword.empty() || !IsLetter(keyword[0]) || !records.MayBegin(keyword[0])) return nullptr;
  // The record's name ends at the first ".", where its field begins; most
  // names are of no record's length and stop here.
  size_t dot = 1;
  while (dot < keyword.size() && keyword[dot] != '.') ++dot;
  if (!records.MayBe(keyword[0], dot)) return nullptr;
  if (!HoldsRecord(records, keyword.substr(0, dot))) return nullptr;
  named = true;
  return RegisterConstant(dot == keyword.size() ? keyword : keyword.substr(dot + 1));
}

bool RecordNamedBy(const ProgramState& program, std::string_view keyword) {
  bool named = false;
  RegisterFieldConstant(program, keyword, named);
  return named;
}

namespace {

// For a token as the list holds it: RegisterFieldConstant of its keyword
// form, made only for a token that begins like a record's name.
const char* FieldConstantOf(const ProgramState& program, std::string_view token, bool& named) {
  named = false;
  const std::string_view bare = TrimBlanksAndTabs(token);
  if (bare.empty() || !program.registerVariables.MayBegin(UpperChar(bare[0]))) return nullptr;
  return RegisterFieldConstant(program, KeywordForm(bare), named);
}

}  // namespace

void RewriteRegisterFields(Context& ctx, int begin, int last) {
  // Each field's token becomes REG ( constant ); the other tokens stay as
  // they are. Tokens past the list's end read as empty: the list first
  // grows to hold them.
  if (last > LastEntry(ctx)) ctx.text.tokens.resize(static_cast<size_t>(last) + 1);
  // A statement of a few fields is changed in place, from its last field
  // back, so that the tokens before each are still the source's. Each
  // insertion moves the tokens after it, so a statement of more fields is
  // rebuilt in one pass instead: a line of many fields then costs no more
  // than its length.
  constexpr int kInPlace = 8;
  struct Field {
    int at;
    const char* constant;
  } fields[kInPlace];
  int count = 0;
  for (int i = begin; i <= last && count <= kInPlace; ++i) {
    bool named = false;
    const char* constant = FieldConstantOf(ctx.program, Tok(ctx, i), named);
    if (named) ctx.program.registerSupportUsed = true;
    // Only the ten register fields have a REG form; any other use of the
    // record stays as written.
    if (constant == nullptr) continue;
    if (count < kInPlace) fields[count] = {i, constant};
    ++count;
  }
  if (count <= kInPlace) {
    for (int k = count - 1; k >= 0; --k) {
      const int i = fields[k].at;
      const bool afterOpen = TrimBlanks(Tok(ctx, i - 1)) == "(";
      SetToken(ctx, i, afterOpen ? "REG" : " REG");
      InsertTokens(ctx, i + 1, {"(", fields[k].constant, ")"});
    }
    return;
  }
  std::vector<std::string> rebuilt;
  rebuilt.reserve(static_cast<size_t>(last - begin + 1) + 3);
  for (int i = begin; i <= last; ++i) {
    bool named = false;
    const char* constant = FieldConstantOf(ctx.program, Tok(ctx, i), named);
    if (named) ctx.program.registerSupportUsed = true;
    if (constant == nullptr) {
      rebuilt.emplace_back(Tok(ctx, i));
      continue;
    }
    const bool afterOpen =
        TrimBlanks(rebuilt.empty() ? Tok(ctx, i - 1) : std::string_view(rebuilt.back())) == "(";
    rebuilt.push_back(afterOpen ? "REG" : " REG");
    rebuilt.push_back("(");
    rebuilt.push_back(constant);
    rebuilt.push_back(")");
  }
  DeleteTokens(ctx, begin, last - begin + 1);
  InsertTokens(ctx, begin, rebuilt);
}

namespace {

// Notes the first register argument of the call, the items after the
// interrupt number from the token at `from` on, that is one name and no
// register record: the rewrite drops it, and its fields never become REG
// statements.
void NoteOtherRecord(Context& ctx, bool interruptX, int from) {
  int depth = 0;
  int itemStart = from;
  for (int p = from;; ++p) {
    const std::string_view token = Tok(ctx, p);
    const bool ended = IsTerminator(token);
    if (!ended) CheckInsideLine(ctx, p, "the register records");
    const std::string_view t = TrimBlanks(token);
    const bool itemEnds = ended || (depth == 0 && (t == "," || t == ")"));
    if (itemEnds) {
      if (p == itemStart + 1 && IsOneName(TrimBlanksAndTabs(Tok(ctx, itemStart))) &&
          !NamesRegisterRecord(ctx, SourceKeyword(ctx, itemStart))) {
        EmitNoteLine(ctx, std::string("'VERTO Ver 2 Comment: ") +
                              (interruptX ? "INTERRUPTX" : "INTERRUPT") + " record " +
                              SourceText(ctx, itemStart) +
                              " is not a RegType or RegTypeX record: its fields are not made REG "
                              "statements.");
        return;
      }
      if (ended || t == ")") return;
      itemStart = p + 1;
      continue;
    }
    if (t == "(") ++depth;
    if (t == ")") --depth;
  }
}

}  // namespace

void ConvertInterruptCall(Context& ctx, int& pos, std::string_view next) {
  const bool interruptX = KeywordIs(Tok(ctx, pos), "INTERRUPTX");
  if (!KeywordIs(Tok(ctx, pos - 1), "CALL")) {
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
    const std::string_view token = Tok(ctx, p);
    if (IsTerminator(token)) break;
    CheckInsideLine(ctx, p, "the interrupt number");
    std::string_view t = TrimBlanks(token);
    if (t == "," && depth == 0) break;
    if (t == "(") ++depth;
    if (t == ")" && --depth < 0) break;
  }
  if (ctx.run.changeRegTypes && TrimBlanks(Tok(ctx, p)) == ",") {
    NoteOtherRecord(ctx, interruptX, p + 1);
  }
  DeleteStatementTail(ctx, p);
}

}  // namespace verto
