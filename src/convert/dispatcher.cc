#include "convert/dispatcher.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calls/absolute_call.h"
#include "calls/foreign_call.h"
#include "calls/interrupt_call.h"
#include "convert/statement.h"
#include "core/name_table.h"
#include "core/text.h"
#include "core/token_list.h"
#include "declarations/constants.h"
#include "declarations/declarations.h"
#include "graphics/graphics_statements.h"
#include "graphics/screen13_text.h"
#include "statements/extended_notes.h"
#include "statements/general_rewrites.h"
#include "statements/own_function_notes.h"

namespace verto {

namespace {

// What follows a rewrite of the general stage.
enum class Then { kEnd, kGraphicsStage };

struct Statement {
  Statement(Context& context, int& statementStart, std::string_view statementKeyword)
      : ctx(context), start(statementStart), keyword(statementKeyword), nextAt_(statementStart + 1) {}

  // The keyword form of the token after the keyword, as it stood when the
  // statement came: made when first asked for, as most rewrites do not
  // read it. A rewrite asks before it changes the tokens, and the graphics
  // stage's is made before the general stage's rewrite runs.
  std::string_view Next() {
    if (!next_) next_.emplace(Tok(ctx, nextAt_));
    return *next_;
  }

  // Reads the next token as `other` does (and has read it, if it did).
  void TakeNextOf(const Statement& other) {
    nextAt_ = other.nextAt_;
    if (other.next_) next_.emplace(other.next_->view());
  }

  Context& ctx;
  int& start;
  std::string_view keyword;

 private:
  int nextAt_;
  std::optional<KeywordForm> next_;
};

using Rewrite = Then (*)(Statement&);
using Condition = bool (*)(const Context&);

struct Entry {
  std::string_view keywords[5];
  Condition condition;
  Rewrite rewrite;
  // True for a rewrite that changes neither the statement nor the state
  // unless another word of the statement is one that a rewrite acts on by
  // itself: CALL passes the statement to the word after it, END closes a
  // procedure only before SUB or FUNCTION, IF and ELSEIF convert the
  // statements after THEN and ELSE (and put GOTO before a line number
  // there), CASE drops IS, DECLARE drops the declarations of INTERRUPT,
  // INTERRUPTX and ABSOLUTE. KeywordMayRewrite counts on it.
  bool actsThroughOtherWords = false;
};

bool Always(const Context&) { return true; }
bool Screen13(const Context& ctx) { return ctx.run.screen13Option; }

constexpr Then kEnd = Then::kEnd;
constexpr Then kGraphics = Then::kGraphicsStage;

// The general stage, tried in this order; the first entry whose keyword and
// condition match is applied, and says whether the graphics stage follows.
const Entry kGeneralStage[] = {
    {{"IF", "ELSEIF"}, Always,
     [](Statement& st) { ConvertIfClauses(st.ctx, st.start + 1); return kEnd; }, true},
    {{"SCREEN"}, Always,
     [](Statement& st) {
       if (st.ctx.run.screen13Option) {
         RewriteScreen(st.ctx, st.start, st.Next());
         return kEnd;
       }
       // Without /SCREEN13 the statement stays; the run says afterwards
       // that the program draws in SCREEN 13.
       if (st.Next() == "13") st.ctx.program.setsScreen13 = true;
       return kGraphics;
     }},
    {{"$SCREEN"}, Screen13,
     [](Statement& st) { RewriteScreenDirective(st.ctx, st.start, st.Next()); return kEnd; }},
    {{"CALL"}, Always,
     [](Statement& st) {
       // The statement's words have had their notes.
       const bool noted = std::exchange(st.ctx.statement.mayHoldNotedWords, false);
       ConvertStatement(st.ctx, ++st.start);
       st.ctx.statement.mayHoldNotedWords = noted;
       return kEnd;
     },
     true},
    {{"CASE"}, Always, [](Statement& st) { RewriteCaseIs(st.ctx, st.start); return kEnd; }, true},
    {{"CLS"}, Always,
     [](Statement& st) {
       RewriteCls(st.ctx, st.start, st.Next());
       return st.Next() == "1" || st.Next() == "2" ? kEnd : kGraphics;
     }},
    {{"CLEAR"}, Always, [](Statement& st) { RewriteClear(st.ctx, st.start, st.Next()); return kEnd; }},
    {{"CONST"}, Always,
     [](Statement& st) {
       DeleteToken(st.ctx, st.start);
       RewriteConstants(st.ctx, st.start);
       return kEnd;
     }},
    {{"COMMON"}, Always, [](Statement& st) { RewriteCommon(st.ctx, st.start, st.Next()); return kEnd; }},
    {{"STATIC"}, Always, [](Statement& st) { RewriteStatic(st.ctx, st.start); return kGraphics; }},
    {{"SHARED"}, Always, [](Statement& st) { RewriteShared(st.ctx, st.start); return kGraphics; }},
    {{"DIM", "REDIM"}, Always,
     [](Statement& st) { ScanDeclarations(st.ctx, DeclarationKind::kDim, st.start); return kEnd; }},
    {{"END"}, Always,
     [](Statement& st) {
       if (st.Next() == "SUB" || st.Next() == "FUNCTION") st.ctx.program.insideProcedure = false;
       return kEnd;
     },
     true},
    {{"INTERRUPT", "INTERRUPTX"}, Always,
     [](Statement& st) { ConvertInterruptCall(st.ctx, st.start, st.Next()); return kEnd; }},
    {{"CALLQB"}, Always,
     [](Statement& st) { ConvertForeignCall(st.ctx, st.start, ForeignCall::kQb); return kEnd; }},
    {{"CALLPDSNEAR"}, Always,
     [](Statement& st) { ConvertForeignCall(st.ctx, st.start, ForeignCall::kPdsNear); return kEnd; }},
    {{"CALLPDSFAR"}, Always,
     [](Statement& st) { ConvertForeignCall(st.ctx, st.start, ForeignCall::kPdsFar); return kEnd; }},
    {{"ABSOLUTE"}, Always, [](Statement& st) { ConvertAbsoluteCall(st.ctx, st.start); return kEnd; }},
    {{"SUB", "FUNCTION"}, Always, [](Statement& st) { st.ctx.program.insideProcedure = true; return kEnd; }},
    {{"REG"}, Always, [](Statement& st) { RewriteReg(st.ctx, st.start, st.Next()); return kEnd; }},
    {{"VIEW"}, Always,
     [](Statement& st) {
       if (st.Next() == "PRINT") {
         RewriteViewPrint(st.ctx, st.start, st.Next());
       } else if (InScreen13(st.ctx)) {
         NoteNotConverted(st.ctx, "VIEW");
       }
       return kEnd;
     }},
    {{"DEFINT", "DEFSNG", "DEFDBL", "DEFLNG", "DEFSTR"}, Always,
     [](Statement& st) { RecordDefType(st.ctx, st.start, st.keyword, st.Next()); return kEnd; }},
    {{"PCOPY"}, Always, [](Statement& st) { RewritePcopy(st.ctx, st.start); return kEnd; }},
    {{"TYPE"}, Always, [](Statement& st) { RewriteType(st.ctx, st.Next()); return kGraphics; }},
    {{"DECLARE"}, Always,
     [](Statement& st) { return RewriteDeclare(st.ctx, st.start) ? kEnd : kGraphics; }, true},
    {{"ON"}, Always, [](Statement& st) { RewriteOnLocalError(st.ctx, st.start); return kGraphics; },
     true},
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
      const Slot& slot = slots_[i];
      if (slot.entry == nullptr) return nullptr;
      // The length and the first character rule out most keywords before
      // the whole of one is compared.
      if (slot.keyword.size() == keyword.size() && slot.keyword[0] == keyword[0] &&
          SameRest(slot.keyword, keyword)) {
        return slot.entry;
      }
    }
  }

 private:
  // For two words of the same length and first character: true when the
  // rest is the same too. The keywords are short: compared here rather
  // than by a call.
  static bool SameRest(std::string_view a, std::string_view b) {
    for (size_t i = 1; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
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

// Made when the program starts, after kGeneralStage above it (a constant
// table), so that a look-up does not test whether it is made yet.
const KeywordIndex kKeywordIndex;

const Entry* FindEntry(std::string_view keyword) { return kKeywordIndex.Find(keyword); }

// When a rewrite of the graphics stage applies.
enum class Mode { kScreen13, kOtherMode, kEither };

struct GraphicsEntry {
  std::string_view keyword;
  Mode mode;
  void (*rewrite)(Statement&);
};

// The graphics stage: statements of screen mode 13 that become library
// calls and, after a SCREEN statement for another mode with /QBGRAPHICS,
// PALETTE and the GET and PUT of arrays. The first entry whose keyword and
// mode match is applied.
const GraphicsEntry kGraphicsStage[] = {
    {"LINE", Mode::kScreen13, [](Statement& st) { RewriteLine(st.ctx, st.start, st.Next()); }},
    {"GET", Mode::kScreen13, [](Statement& st) { RewriteGet(st.ctx, st.start, st.Next()); }},
    {"PUT", Mode::kScreen13, [](Statement& st) { RewritePut(st.ctx, st.start, st.Next()); }},
    {"CIRCLE", Mode::kScreen13, [](Statement& st) { RewriteCircle(st.ctx, st.start); }},
    {"PSET", Mode::kScreen13, [](Statement& st) { RewritePset(st.ctx, st.start, st.keyword); }},
    {"PRESET", Mode::kScreen13, [](Statement& st) { RewritePset(st.ctx, st.start, st.keyword); }},
    {"PAINT", Mode::kScreen13, [](Statement& st) { RewritePaint(st.ctx, st.start); }},
    {"COLOR", Mode::kScreen13, [](Statement& st) { RewriteColor(st.ctx, st.start); }},
    {"CLS", Mode::kScreen13, [](Statement& st) { RewriteScreen13Cls(st.ctx, st.start); }},
    {"INPUT", Mode::kScreen13,
     [](Statement& st) { RewriteScreen13Input(st.ctx, st.start, st.Next()); }},
    {"PRINT", Mode::kScreen13,
     [](Statement& st) { RewriteScreen13Print(st.ctx, st.start, st.Next()); }},
    {"DRAW", Mode::kScreen13, [](Statement& st) { NoteNotConverted(st.ctx, st.keyword); }},
    {"WINDOW", Mode::kScreen13, [](Statement& st) { NoteNotConverted(st.ctx, st.keyword); }},
    {"PALETTE", Mode::kEither, [](Statement& st) { RewritePalette(st.ctx, st.start, st.Next()); }},
    {"GET", Mode::kOtherMode,
     [](Statement& st) { RewriteGraphicsArray(st.ctx, st.start, st.keyword, st.Next()); }},
    {"PUT", Mode::kOtherMode,
     [](Statement& st) { RewriteGraphicsArray(st.ctx, st.start, st.keyword, st.Next()); }},
};

// For each keyword length and first letter, where the graphics stage's
// first keyword of that length and letter stands (kGraphicsStageSize when
// none does): the search for a keyword begins there.
constexpr size_t kLongestGraphicsKeyword = 7;
constexpr size_t kGraphicsStageSize = std::size(kGraphicsStage);
using GraphicsStarts = std::array<std::array<uint8_t, 26>, kLongestGraphicsKeyword + 1>;
GraphicsStarts MakeGraphicsStarts() {
  GraphicsStarts starts;
  for (auto& letters : starts) letters.fill(static_cast<uint8_t>(kGraphicsStageSize));
  for (size_t i = kGraphicsStageSize; i-- > 0;) {
    const std::string_view keyword = kGraphicsStage[i].keyword;
    starts.at(keyword.size()).at(static_cast<size_t>(keyword[0] - 'A')) = static_cast<uint8_t>(i);
  }
  return starts;
}
const GraphicsStarts kGraphicsStarts = MakeGraphicsStarts();

// A word of at most kLongestGraphicsKeyword characters as one number: its
// characters from the lowest byte up and its length in the highest byte.
// The search compares numbers, as both the word test and the dispatcher
// ask it of many words.
constexpr uint64_t PackedKeyword(std::string_view word) {
  uint64_t packed = uint64_t{word.size()} << 56;
  for (size_t i = 0; i < word.size(); ++i) {
    packed |= uint64_t{static_cast<unsigned char>(word[i])} << (8 * i);
  }
  return packed;
}
static_assert(kLongestGraphicsKeyword < 8, "a keyword's characters and length fit in 64 bits");
using GraphicsKeys = std::array<uint64_t, kGraphicsStageSize>;
GraphicsKeys MakeGraphicsKeys() {
  GraphicsKeys keys{};
  for (size_t i = 0; i < kGraphicsStageSize; ++i) keys.at(i) = PackedKeyword(kGraphicsStage[i].keyword);
  return keys;
}
const GraphicsKeys kGraphicsKeys = MakeGraphicsKeys();

// The graphics stage's entry for a keyword in the current screen mode.
const GraphicsEntry* FindGraphicsEntry(const Context& ctx, std::string_view keyword) {
  if (!GraphicsStageActive(ctx)) return nullptr;
  // Most words asked about have no keyword of their length and first letter.
  if (keyword.empty() || keyword.size() > kLongestGraphicsKeyword || keyword[0] < 'A' ||
      keyword[0] > 'Z') {
    return nullptr;
  }
  const size_t start = kGraphicsStarts[keyword.size()][static_cast<size_t>(keyword[0] - 'A')];
  if (start == kGraphicsStageSize) return nullptr;
  const uint64_t packed = PackedKeyword(keyword);
  const bool screen13 = InScreen13(ctx);
  for (size_t i = start; i < kGraphicsStageSize; ++i) {
    if (kGraphicsKeys[i] != packed) continue;
    const GraphicsEntry& entry = kGraphicsStage[i];
    if (entry.mode == Mode::kEither || (entry.mode == Mode::kScreen13) == screen13) return &entry;
  }
  return nullptr;
}

void GraphicsStage(Statement& general, int s) {
  Context& ctx = general.ctx;
  // The fields of a register-record TYPE block go with the block.
  if (ctx.program.dropRegTypeBlock) {
    DeleteStatementTail(ctx, s);
    return;
  }
  const GraphicsEntry* entry = FindGraphicsEntry(ctx, general.keyword);
  if (entry == nullptr) return;
  // The statement from where the general stage left its start, with the
  // token after the keyword as it came.
  Statement st(ctx, s, general.keyword);
  st.TakeNextOf(general);
  entry->rewrite(st);
}

}  // namespace

void NoteStatementWords(Context& ctx, int start) {
  if (!ctx.statement.mayHoldNotedWords) return;
  NoteExtendedOnly(ctx, start);
  NoteOwnFunctionNames(ctx, start);
}

void ConvertStatement(Context& ctx, int& statementStart) {
  const KeywordForm keyword(Tok(ctx, statementStart));
  ConvertStatement(ctx, statementStart, keyword);
}

void ConvertStatement(Context& ctx, int& statementStart, std::string_view keyword) {
  NoteStatementWords(ctx, statementStart);
  const Entry* entry = FindEntry(keyword);
  // Without an entry, and with the graphics stage idle, nothing acts on the
  // statement: the next token's keyword form is not needed.
  const bool graphics = GraphicsStageActive(ctx);
  if (entry == nullptr && !ctx.program.dropRegTypeBlock && !graphics) return;
  Statement st(ctx, statementStart, keyword);
  // Only the graphics stage reads the next token after the rewrite, which
  // may have changed it: it is read before.
  if (graphics) st.Next();
  if (entry != nullptr && entry->condition(ctx) && entry->rewrite(st) == Then::kEnd) return;
  GraphicsStage(st, statementStart);
}

void AddRewritingKeywords(NameFilter& filter) {
  for (const Entry& entry : kGeneralStage) {
    if (entry.actsThroughOtherWords) continue;
    for (std::string_view keyword : entry.keywords) filter.Add(keyword);
  }
  filter.Add("IS");
}

void AddGraphicsKeywords(NameFilter& filter) {
  for (const GraphicsEntry& entry : kGraphicsStage) filter.Add(entry.keyword);
}

bool KeywordMayRewrite(const Context& ctx, std::string_view word) {
  // Every statement of a register-record TYPE block goes with the block.
  if (ctx.program.dropRegTypeBlock) return true;
  if (word == "IS") return true;  // CASE drops it before an item
  const Entry* entry = FindEntry(word);
  if (entry != nullptr && !entry->actsThroughOtherWords && entry->condition(ctx)) return true;
  return FindGraphicsEntry(ctx, word) != nullptr;
}

}  // namespace verto
