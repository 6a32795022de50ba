#include "calls/expressions.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "calls/interrupt_call.h"
#include "core/name_table.h"
#include "core/text.h"
#include "core/token_list.h"
#include "declarations/declared_names.h"

namespace verto {

namespace {

struct Rename {
  std::string_view from;
  const char* to;
};

// Functions PowerBASIC spells differently, tested in this order.
constexpr Rename kRenames[] = {
    {"SSEG", " STRSEG"},   {"SSEGADD", " STRPTR32"}, {"SADD", " STRPTR"},
    {"CVSMBF", " CVMS"},   {"CVDMBF", " CVMD"},      {"MKSMBF$", " MKMS$"},
    {"MKDMBF$", " MKMD$"}, {"NOT", " ISFALSE"},
};

// The first letters of the names kRenames renames, one bit for each of A
// to Z: a word with another first letter needs no search of the table.
constexpr uint32_t kRenameInitials = [] {
  uint32_t bits = 0;
  for (const Rename& rename : kRenames) bits |= uint32_t{1} << (rename.from[0] - 'A');
  return bits;
}();
static_assert(std::all_of(std::begin(kRenames), std::end(kRenames),
                          [](const Rename& r) { return r.from[0] >= 'A' && r.from[0] <= 'Z'; }),
              "a renamed name begins with a letter A to Z");

// True when the keyword form `t` may be a name of kRenames.
bool MayBeRenamed(std::string_view t) {
  const unsigned index = static_cast<unsigned char>(t[0]) - unsigned{'A'};
  return index < 26 && (kRenameInitials >> index & 1) != 0;
}

// The functions the pass rewrites in place wherever they stand.
constexpr std::string_view kRewrittenFunctions[] = {"VARSEG", "VARPTR", "POINT"};

// `bit` is FilterBit(t), which is FilterBit(base) too: it tells for each
// table whether a search may find either.
bool NeedsSuffix(const Context& ctx, std::string_view t, std::string_view base, unsigned bit) {
  auto found = [bit](std::string_view name, const NameTable& table) {
    return !name.empty() && table.size != 0 && table.filter.HasBit(bit) &&
           FindFilteredName(name, table) != 0;
  };
  if (InScreen13(ctx) && found(base, ctx.run.screen13Names)) return true;
  if (!found(t, ctx.run.pbOnlyFunctionNames) && !found(base, ctx.run.pbOnlyNames)) return false;
  // (Compared in place: a word of the tables comes here every time.)
  for (const std::string& exempt : ctx.run.suffixExemptions) {
    if (exempt.size() != t.size()) continue;
    size_t i = 0;
    while (i < t.size() && exempt[i] == t[i]) ++i;
    if (i == t.size()) return false;
  }
  return true;
}

// Appends to `out` the token with "249" put after the name and before its
// type suffix, keeping the token's width where it can and a blank before a
// following word (`next` is the token after it).
void AppendSuffixed249(std::string& out, std::string_view token, size_t baseLength,
                       std::string_view next) {
  size_t p = std::string::npos;
  for (size_t j = baseLength == 0 ? 0 : baseLength - 1; j < token.size(); ++j) {
    if (IsSuffixChar(token[j])) {
      p = j;
      break;
    }
  }
  // The name (up to its type suffix, or without the blanks after it), then
  // "249" and the suffix, then the blanks that keep the width.
  const std::string_view name = p != std::string::npos ? token.substr(0, p) : TrimTrailingBlanks(token);
  const size_t written = name.size() + 3 + (p != std::string::npos ? 1 : 0);
  long pad = static_cast<long>(token.size()) - static_cast<long>(written);
  if (pad < 1) pad = 0;
  if (pad == 0 && (next.empty() || next[0] != ' ') && TrimBlanks(next) != ")") pad = 1;
  // Made in place at its full length: the renamed words of a line are
  // many, and each append would be a call.
  const size_t start = out.size();
  out.resize(start + written + static_cast<size_t>(pad), ' ');
  char* at = out.data() + start;
  CopyBytes(at, name.data(), name.size());
  at += name.size();
  at[0] = '2';
  at[1] = '4';
  at[2] = '9';
  if (p != std::string::npos) at[3] = token[p];
}

std::string Suffixed249(std::string_view token, size_t baseLength, std::string_view next) {
  std::string renamed;
  AppendSuffixed249(renamed, token, baseLength, next);
  return renamed;
}

void AppendSuffix249(Context& ctx, int i, size_t baseLength) {
  const std::string_view token = Tok(ctx, i);
  const std::string renamed = Suffixed249(token, baseLength, Tok(ctx, i + 1));
  ctx.statement.renamedWords.emplace_back(TrimUpper(renamed), TrimUpper(token));
  SetToken(ctx, i, renamed);
}

const Rename* FindRename(std::string_view t) {
  for (const Rename& rename : kRenames) {
    if (t == rename.from) return &rename;
  }
  return nullptr;
}

// VARSEG or VARPTR on a variable-length string becomes STRSEG or STRPTR;
// true when it did.
bool RewritePointerFunction(Context& ctx, int i, std::string_view t) {
  std::string name = KeyTok(ctx, i + 2);
  int isFixed = 0;
  int isVar = 0;
  LookUpStringName(ctx.program, StripTypeSuffix(name), isFixed, isVar);
  if (isFixed != 0) return false;
  bool isString =
      (!name.empty() && name.back() == '$') ||
      (!name.empty() && IsLetter(name[0]) && DefaultTypeOf(ctx.program, name[0]) == "STRING") ||
      isVar != 0;
  if (!isString) return false;
  if (t == "VARSEG") {
    SetToken(ctx, i, " STRSEG");
    EmitNoteLine(ctx, "'VERTO Ver 2 Comment: VARSEG changed TO STRSEG.");
    if (!ctx.program.varsegNoted) {
      AddSupportLines(ctx.program, {"'", "' VARSEG was possibly used on a string"});
      ctx.program.varsegNoted = true;
    }
  } else {
    EmitNoteLine(ctx, "'VERTO Ver 2 Comment: VARPTR changed TO STRPTR.");
    SetToken(ctx, i, " STRPTR");
    if (!ctx.program.varptrNoted) {
      AddSupportLines(ctx.program, {"' VARPTR was possibly used on a string", "'"});
      ctx.program.varptrNoted = true;
    }
  }
  return true;
}

}  // namespace

const NameFilter& NamesRenamedAlways() {
  static const NameFilter filter = [] {
    NameFilter names;
    for (const Rename& rename : kRenames) names.Add(rename.from);
    for (std::string_view name : kRewrittenFunctions) names.Add(name);
    return names;
  }();
  return filter;
}

NameFate FateOfName(const Context& ctx, std::string_view word) {
  // The tests of the pass below, each made without its further conditions.
  for (std::string_view name : kRewrittenFunctions) {
    if (word == name) return NameFate::kRewritten;
  }
  if (NamesRegisterRecord(ctx, word)) return NameFate::kRewritten;
  if ((MayBeRenamed(word) && FindRename(word) != nullptr) ||
      NeedsSuffix(ctx, word, StripTypeSuffix(word), FilterBit(word))) {
    return NameFate::kRenamed;
  }
  return NameFate::kAlone;
}

bool RenamedToken(const Context& ctx, std::string_view word, std::string_view token,
                  std::string_view next, std::string& text) {
  // As the pass does: the "249" suffix first, then a rename in its place.
  const size_t start = text.size();
  if (const Rename* rename = FindRename(word)) {
    text.append(rename->to);
  } else {
    AppendSuffixed249(text, token, StripTypeSuffix(word).size(), next);
  }
  // The pass then asks the renamed token whether it names a register record.
  if (ctx.program.registerVariables.empty()) return true;
  const std::string_view renamed = TrimBlanksAndTabs(std::string_view(text).substr(start));
  return renamed.empty() || !ctx.program.registerVariables.MayName(renamed) ||
         !NamesRegisterRecord(ctx, KeywordForm(renamed));
}

int CommaFollows(const Context& ctx, int p, int* stop) {
  for (;; ++p) {
    CheckInsideLine(ctx, p, "the search for a comma");
    std::string_view t = TrimBlanks(Tok(ctx, p));
    if (t == "," || t == ":" || t == "'") {
      if (stop != nullptr) *stop = p;
      return t == "," ? 1 : 0;
    }
  }
}

WordsSeen RewriteExpressions(Context& ctx, int first, int last, const WatchedWords& watched,
                             const NameFilter& passWords) {
  ctx.statement.renamedWords.clear();
  WordsSeen seen;
  const bool screen13 = InScreen13(ctx);
  // The answer of the last comma search and the token it stopped at: the
  // pass changes no ",", ":" or "'" token, so a later POINT before that
  // token gets the same answer without a search of its own.
  int commaFollows = 0;
  int searchStop = -1;
  // Register fields are looked for in the same pass, on each token as the
  // pass leaves it, and rewritten after it.
  const bool registers = !ctx.program.registerVariables.empty();
  bool registerNamed = false;
  int firstField = -1;
  // Entries past the list's end read as "", which the pass passes over;
  // the pass replaces tokens but neither adds nor removes any.
  const int end = std::min(last, LastEntry(ctx));
  for (int i = std::max(first, 0); i <= end; ++i) {
    // Only names are renamed or rewritten, and a name begins with a letter.
    // Tokens carry their blanks in front: the first character after them
    // rules out most tokens before the token is trimmed.
    const std::string_view token = ctx.text.tokens.View(static_cast<size_t>(i), ctx.text.sourceLineText);
    const char* begin = token.data();
    const char* end = begin + token.size();
    while (begin < end && IsBlankOrTab(*begin)) ++begin;
    if (begin == end || !IsLetter(*begin)) continue;
    // The name from its letter on, without the blanks and tabs after it
    // (the letter stops the walk back). Made in place, without a trim
    // that would test the start again: the pass asks it of every name.
    while (IsBlankOrTab(end[-1])) --end;
    const std::string_view bare(begin, static_cast<size_t>(end - begin));
    // Most names are in no table and renamed by no rule, which their
    // filter bit tells without the lookups, and begin like no register
    // record or are of no record's length: those are passed over before
    // their keyword form is made.
    const unsigned bit = FilterBitOfKeyword(bare);
    const bool mayMatter =
        passWords.HasBit(bit) || NameTablesMayHold(ctx, bit) || bare.back() == '@';
    const bool mayBeField =
        registers && firstField < 0 && ctx.program.registerVariables.MayName(bare);
    if (!mayMatter && !mayBeField) continue;
    bool mayChange = false;
    if (mayMatter) {
      if (bare.back() == '@' || watched.filter.HasBit(bit)) [[unlikely]] {
        seen.watched = seen.watched || bare.back() == '@' || watched.holds(bare);
      }
      if (bare.size() == 4 && (UpperChar(bare[0]) == 'T' || UpperChar(bare[0]) == 'E') &&
          (KeywordIs(bare, "THEN") || KeywordIs(bare, "ELSE"))) {
        seen.thenOrElse = true;
      }
      mayChange = NamesRenamedAlways().HasBit(bit) || NameTablesMayHold(ctx, bit);
    }
    if (!mayChange && !mayBeField) continue;
    const KeywordForm keyword(bare);
    const std::string_view t = keyword;
    bool changed = false;
    if (mayChange) {
      std::string_view base = StripTypeSuffix(t);
      if (NeedsSuffix(ctx, t, base, bit)) {
        AppendSuffix249(ctx, i, base.size());
        changed = true;
      }
      if (MayBeRenamed(t)) {
        if (const Rename* rename = FindRename(t)) {
          SetToken(ctx, i, rename->to);
          changed = true;
        }
      }
      if ((t == "VARSEG" || t == "VARPTR") && RewritePointerFunction(ctx, i, t)) changed = true;
      if (screen13 && t == "POINT") {
        if (i + 1 > searchStop) commaFollows = CommaFollows(ctx, i + 1, &searchStop);
        SetToken(ctx, i, commaFollows != 0 ? " POINT13?" : " LPRXYINFO%");
        changed = true;
      }
    }
    // (A name that MayName rules out is none.)
    if (registers && firstField < 0 && (changed || mayBeField)) {
      bool named = false;
      const char* constant =
          changed ? RegisterFieldConstant(ctx.program, KeywordForm(Tok(ctx, i)), named)
                  : RegisterFieldConstant(ctx.program, t, named);
      registerNamed = registerNamed || named;
      if (constant != nullptr) firstField = i;
    }
  }
  // (Without a field or a record named the rest does nothing.)
  if (!registers || (firstField < 0 && !registerNamed) || KeywordIs(Tok(ctx, first), "DIM") ||
      KeywordIs(Tok(ctx, first), "REDIM")) {
    return seen;
  }
  if (registerNamed) ctx.program.registerSupportUsed = true;
  if (firstField >= 0) RewriteRegisterFields(ctx, firstField, last);
  return seen;
}

}  // namespace verto
