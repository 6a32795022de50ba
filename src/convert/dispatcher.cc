#include "convert/dispatcher.h"

#include <string>
#include <string_view>

#include "calls/absolute_call.h"
#include "calls/foreign_call.h"
#include "calls/interrupt_call.h"
#include "convert/statement.h"
#include "core/text.h"
#include "core/token_list.h"
#include "declarations/constants.h"
#include "declarations/declarations.h"
#include "graphics/graphics_statements.h"
#include "graphics/screen13_text.h"
#include "statements/general_rewrites.h"

namespace verto {

namespace {

// What follows a rewrite of the general stage.
enum class Then { kEnd, kGraphicsStage };

struct Statement {
  Context& ctx;
  int& start;
  std::string_view keyword;
  std::string_view next;
};

using Rewrite = Then (*)(Statement&);
using Condition = bool (*)(const Context&);

struct Entry {
  std::string_view keywords[5];
  Condition condition;
  Rewrite rewrite;
};

bool Always(const Context&) { return true; }
bool Screen13(const Context& ctx) { return ctx.screen13Option != 0; }

constexpr Then kEnd = Then::kEnd;
constexpr Then kGraphics = Then::kGraphicsStage;

// The general stage, tried in this order; the first entry whose keyword and
// condition match is applied, and says whether the graphics stage follows.
const Entry kGeneralStage[] = {
    {{"IF", "ELSEIF"}, Always, [](Statement& st) { ConvertFrom(st.ctx, st.start); return kEnd; }},
    {{"SCREEN"}, Always,
     [](Statement& st) {
       if (st.ctx.screen13Option != 0) {
         RewriteScreen(st.ctx, st.start, st.next);
         return kEnd;
       }
       // Without /SCREEN13 the statement stays; the run says afterwards
       // that the program draws in SCREEN 13.
       if (st.next == "13") st.ctx.setsScreen13 = 1;
       return kGraphics;
     }},
    {{"$SCREEN"}, Screen13,
     [](Statement& st) { RewriteScreenDirective(st.ctx, st.start, st.next); return kEnd; }},
    {{"CALL"}, Always,
     [](Statement& st) { ConvertStatement(st.ctx, ++st.start); return kEnd; }},
    {{"CASE"}, Always, [](Statement& st) { RewriteCaseIs(st.ctx, st.start); return kEnd; }},
    {{"CLS"}, Always,
     [](Statement& st) {
       RewriteCls(st.ctx, st.start, st.next);
       return st.next == "1" || st.next == "2" ? kEnd : kGraphics;
     }},
    {{"CLEAR"}, Always, [](Statement& st) { RewriteClear(st.ctx, st.start, st.next); return kEnd; }},
    {{"CONST"}, Always,
     [](Statement& st) {
       DeleteToken(st.ctx, st.start);
       RewriteConstants(st.ctx, st.start);
       return kEnd;
     }},
    {{"COMMON"}, Always, [](Statement& st) { RewriteCommon(st.ctx, st.start, st.next); return kEnd; }},
    {{"STATIC"}, Always, [](Statement& st) { RewriteStatic(st.ctx, st.start); return kGraphics; }},
    {{"SHARED"}, Always, [](Statement& st) { RewriteShared(st.ctx, st.start); return kGraphics; }},
    {{"DIM", "REDIM"}, Always,
     [](Statement& st) { ScanDeclarations(st.ctx, DeclarationKind::kDim, st.start); return kEnd; }},
    {{"END"}, Always,
     [](Statement& st) {
       if (st.next == "SUB" || st.next == "FUNCTION") st.ctx.insideProcedure = 0;
       return kEnd;
     }},
    {{"INTERRUPT", "INTERRUPTX"}, Always,
     [](Statement& st) { ConvertInterruptCall(st.ctx, st.start, st.next); return kEnd; }},
    {{"CALLQB"}, Always,
     [](Statement& st) { ConvertForeignCall(st.ctx, st.start, ForeignCall::kQb); return kEnd; }},
    {{"CALLPDSNEAR"}, Always,
     [](Statement& st) { ConvertForeignCall(st.ctx, st.start, ForeignCall::kPdsNear); return kEnd; }},
    {{"CALLPDSFAR"}, Always,
     [](Statement& st) { ConvertForeignCall(st.ctx, st.start, ForeignCall::kPdsFar); return kEnd; }},
    {{"ABSOLUTE"}, Always, [](Statement& st) { ConvertAbsoluteCall(st.ctx, st.start); return kEnd; }},
    {{"SUB", "FUNCTION"}, Always, [](Statement& st) { st.ctx.insideProcedure = 1; return kEnd; }},
    {{"REG"}, Always, [](Statement& st) { RewriteReg(st.ctx, st.start, st.next); return kEnd; }},
    {{"VIEW"}, Always,
     [](Statement& st) {
       if (st.next == "PRINT") {
         RewriteViewPrint(st.ctx, st.start, st.next);
       } else if (InScreen13(st.ctx)) {
         NoteNotConverted(st.ctx, "VIEW");
       }
       return kEnd;
     }},
    {{"DEFINT", "DEFSNG", "DEFDBL", "DEFLNG", "DEFSTR"}, Always,
     [](Statement& st) { RecordDefType(st.ctx, st.start, st.keyword, st.next); return kEnd; }},
    {{"PCOPY"}, Always, [](Statement& st) { RewritePcopy(st.ctx, st.start); return kEnd; }},
    {{"TYPE"}, Always, [](Statement& st) { RewriteType(st.ctx, st.next); return kGraphics; }},
    {{"DECLARE"}, Always,
     [](Statement& st) { return RewriteDeclare(st.ctx, st.start) ? kEnd : kGraphics; }},
};

// The keywords of the general stage in a table of slots chosen by a hash
// of their length and first and last characters, so that finding the
// entry for a keyword (or that there is none) compares one or two
// keywords.
class KeywordIndex {
 public:
  KeywordIndex() {
    for (const Entry& entry : kGeneralStage) {
      for (std::string_view word : entry.keywords) {
        if (word.empty()) continue;
        size_t i = SlotOf(word);
        while (slots_[i].entry != nullptr) i = (i + 1) % kSlots;
        slots_[i] = {word, &entry};
      }
    }
  }
  // The entry for a keyword; every keyword stands in one entry at most.
  const Entry* Find(std::string_view keyword) const {
    if (keyword.empty()) return nullptr;
    for (size_t i = SlotOf(keyword);; i = (i + 1) % kSlots) {
      if (slots_[i].entry == nullptr) return nullptr;
      if (slots_[i].keyword == keyword) return slots_[i].entry;
    }
  }

 private:
  static constexpr size_t kSlots = 128;  // well over the keywords: a free slot ends each search
  static size_t SlotOf(std::string_view word) {
    return (word.size() * 7 + static_cast<unsigned char>(word[0]) * 3 +
            static_cast<unsigned char>(word.back()) * 5) % kSlots;
  }
  struct Slot {
    std::string_view keyword;
    const Entry* entry = nullptr;
  };
  Slot slots_[kSlots];
};

const Entry* FindEntry(std::string_view keyword) {
  static const KeywordIndex index;
  return index.Find(keyword);
}

// Statements of screen mode 13 that become library calls.
void GraphicsStage(Context& ctx, int s, std::string_view keyword, std::string_view next) {
  if (ctx.dropRegTypeBlock != 0) {
    DeleteStatementTail(ctx, s);
    return;
  }
  const bool screen13 = InScreen13(ctx);
  const bool otherMode = ctx.screenMode == -1 && ctx.qbGraphics != 0;
  if (screen13) {
    if (keyword == "LINE") return RewriteLine(ctx, s, next);
    if (keyword == "GET") return RewriteGet(ctx, s, next);
    if (keyword == "PUT") return RewritePut(ctx, s, next);
    if (keyword == "CIRCLE") return RewriteCircle(ctx, s);
    if (keyword == "PSET" || keyword == "PRESET") return RewritePset(ctx, s, keyword);
    if (keyword == "PAINT") return RewritePaint(ctx, s);
    if (keyword == "COLOR") return RewriteColor(ctx, s);
    if (keyword == "CLS") return RewriteScreen13Cls(ctx, s);
    if (keyword == "INPUT") return RewriteScreen13Input(ctx, s, next);
    if (keyword == "PRINT") return RewriteScreen13Print(ctx, s, next);
    if (keyword == "DRAW" || keyword == "WINDOW") return NoteNotConverted(ctx, keyword);
  }
  if ((screen13 || otherMode) && keyword == "PALETTE") return RewritePalette(ctx, s, next);
  if (otherMode && (keyword == "GET" || keyword == "PUT")) {
    return RewriteGraphicsArray(ctx, s, keyword, next);
  }
}

}  // namespace

void ConvertStatement(Context& ctx, int& statementStart) {
  const KeywordForm keyword(Tok(ctx, statementStart));
  const KeywordForm next(Tok(ctx, statementStart + 1));
  Statement st{ctx, statementStart, keyword, next};
  const Entry* entry = FindEntry(keyword);
  if (entry != nullptr && entry->condition(ctx) && entry->rewrite(st) == Then::kEnd) return;
  GraphicsStage(ctx, statementStart, keyword, next);
}

}  // namespace verto
