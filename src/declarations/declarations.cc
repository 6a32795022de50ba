#include "declarations/declarations.h"

#include "core/argument_list.h"
#include "core/source_word.h"
#include "core/text.h"
#include "core/token_list.h"

namespace verto {

namespace {

// True when item k, whose AS is its token asPos (0: none), declares a
// RegType or RegTypeX record.
bool IsRegisterRecord(const StatementState& statement, int k, int asPos) {
  if (asPos == 0) return false;
  const std::string_view type = ArgToken(statement, k, asPos + 1);
  return KeywordIs(type, "REGTYPE") || KeywordIs(type, "REGTYPEX");
}

void RecordName(Context& ctx, int k, int asPos, bool shared) {
  const bool inProcedure = ctx.program.insideProcedure;
  if (asPos > 0) {
    if (!KeywordIs(ArgToken(ctx.statement, k, asPos + 1), "STRING")) return;
    const std::string name = TrimUpper(ArgToken(ctx.statement, k, 1));
    if (TrimBlanks(ArgToken(ctx.statement, k, asPos + 2)) == "*") {
      if (inProcedure) {
        AddName(name, ctx.program.procFixedStringNames, ctx.run.random);
      } else {
        AddName(name, ctx.program.moduleFixedStringNames, ctx.run.random);
        // Procedures see a DIM SHARED fixed-length string as one too.
        if (shared) AddName(name, ctx.program.sharedFixedStringNames, ctx.run.random);
      }
    } else if (inProcedure) {
      AddName(name, ctx.program.procStringNames, ctx.run.random);
    } else {
      AddName(name, ctx.program.moduleStringNames, ctx.run.random);
      if (shared) AddName(name, ctx.program.sharedStringNames, ctx.run.random);
    }
    return;
  }
  const std::string_view first = TrimBlanksAndTabs(ArgToken(ctx.statement, k, 1));
  if (first.empty() || first.back() == '$') return;
  char initial = UpperChar(first[0]);
  if (initial >= 'A' && initial <= 'Z' &&
      ctx.program.defTypes[static_cast<size_t>(initial - 'A' + 1)] == "STRING") {
    AddName(TrimUpper(first), ctx.program.moduleStringNames, ctx.run.random);
  }
}

}  // namespace

int FindItemToken(const StatementState& statement, std::string_view key, int k) {
  const int count = ArgTokenCount(statement, k);
  if (count == 0) return 0;
  const auto& item = statement.argTokens[static_cast<size_t>(k)];
  for (int j = 1; j <= count; ++j) {
    if (KeywordIs(item[static_cast<size_t>(j)], key)) return j;
  }
  return 0;
}

void ClearItem(StatementState& statement, int k) {
  ArgTextRef(statement, k).clear();
  statement.argTokenCount[static_cast<size_t>(k)] = 0;
}

void ScanDeclarations(Context& ctx, DeclarationKind kind, int s) {
  int shared = 0;
  if ((kind == DeclarationKind::kDim || kind == DeclarationKind::kCommon) &&
      KeywordIs(Tok(ctx, s + 1), "SHARED")) {
    shared = 1;
    DeleteToken(ctx, s + 1);
  }
  int position = s + 1;
  SplitArguments(ctx, position);
  // Register records leave the list; the names of the other items are
  // recorded (the two touch different tables, so one pass does both).
  int removed = 0;
  for (int k = 1; k <= ctx.statement.argCount; ++k) {
    const int asPos = FindItemToken(ctx.statement, "AS", k);
    if (ctx.run.changeRegTypes && IsRegisterRecord(ctx.statement, k, asPos)) {
      // The name the source gave: a register record is recorded without the
      // "249" that the expression pass gave a word of the keyword tables,
      // since its fields (reg.ax) keep the source's name.
      std::string name(SourceKeywordOf(ctx, TrimUpper(ArgToken(ctx.statement, k, 1))));
      ctx.program.registerVariables.Add(name);
      ClearItem(ctx.statement, k);
      ++removed;
    } else if (!ArgText(ctx.statement, k).empty()) {
      RecordName(ctx, k, asPos, shared != 0);
    }
  }
  switch (kind) {
    case DeclarationKind::kDim:
      if (shared != 0) {
        RebuildDimList(ctx, s);
        BuildSharedLine(ctx);
      } else if (removed > 0) {
        RebuildDimList(ctx, s);
      }
      break;
    case DeclarationKind::kCommon:
      RebuildCommonList(ctx, s);
      BuildSharedLine(ctx);
      break;
    case DeclarationKind::kShared:
      DeleteStatementTail(ctx, s);
      BuildSharedLine(ctx);
      break;
    case DeclarationKind::kStatic:
      RebuildStaticList(ctx, s);
      BuildStaticDimLine(ctx);
      break;
  }
}

}  // namespace verto
