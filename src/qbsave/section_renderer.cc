// The engine of the section renderer: frames the stream into lines and
// opcodes, reads operands, keeps the expression stack and checks that it is
// empty at every statement end.
#include "qbsave/section_renderer.h"

#include <algorithm>
#include <cstring>

#include "qbsave/literals.h"
#include "qbsave/renderer_state.h"
#include "qbsave/type_names.h"

namespace verto::qbsave {
namespace {

// The editor's lines hold at most 255 characters: a larger indent or column
// is damage, and would let a small file print lines of any size.
constexpr unsigned kMaxColumn = 255;
// A line's expressions are built in its pool, each from copies of its
// operands. The editor's 255 characters need far less; past this size the
// line is taken for damage.
constexpr size_t kMaxLinePool = size_t{1} << 16;
// The most bytes a short path reads at a fixed place: the opcode word and
// four operand words (a string's bytes are measured apart).
constexpr ptrdiff_t kFastRoom = 10;
static_assert(kFastRoom >= 2 + 2 * static_cast<ptrdiff_t>(sizeof(OpcodeRow::operands)));
constexpr const char* kUndecodedPrefix = "'VERTO Ver 2 Comment: this line could not be decoded (";

std::string SectionName(const Section& section) {
  return section.module ? std::string("the module section") : "the section of " + section.name;
}

// Tests the opcode bits alone, whatever the parameter: 0x0C00 (opcode 0, parameter 3) passes,
// 0x0008 does not. It serves the search for a next line; Run itself goes by the kind of the row.
bool IsLineHeader(uint16_t word) { return (word & 0x3FF) <= 5; }

}  // namespace

Renderer::Renderer(std::string_view bytes, const Section& section, const SaveNames& names, bool qbx71,
                   LinePrinter& printer)
    : bytes_(bytes), section_(section), names_(names), qbx71_(qbx71), printer_(printer), text_(printer.OpenLine()) {}

// An empty result means that the stream was framed to its end and its line count agrees with the
// trailer. Problem marks a line without setting error_, so an empty result does not mean that each
// line was decoded.
std::string RenderSection(std::string_view bytes, const Section& section, const SaveNames& names, bool qbx71,
                          LinePrinter& printer) {
  Renderer renderer(bytes, section, names, qbx71, printer);
  return renderer.Run();
}

std::string Renderer::Run() {
  const size_t end = std::min(section_.streamOffset + section_.streamLength, bytes_.size());
  const char* const data = bytes_.data();
  const char* const stop = data + end;
  const char* p = data + std::min(section_.streamOffset, end);
  const OpcodeRow* const* lookup = OpcodeLookup(qbx71_ ? kOnly71 : kOnly45);
  // No short path is taken before the first line header.
  const uint8_t* const fastKinds = FastKinds(qbx71_ ? kOnly71 : kOnly45);
  static constexpr uint8_t kNoFastKinds[1024] = {};
  const uint8_t* fast = kNoFastKinds;
  pool_.Reserve(1024);
  Operands ops;
  // Far from the stream's end (before `roomy`) one test of the room serves
  // every short path.
  const char* const roomy = stop - std::min<ptrdiff_t>(stop - p, kFastRoom - 1);
  while (true) {
    opAt_ = p;
    // The commonest rows need no more than their words: they are taken by
    // their short paths, when their operands are there.
    if (p < roomy) [[likely]] {
      const char* next = ShortPath(fast, lookup, p, stop);
      if (next != nullptr) {
        p = next;
        continue;
      }
    } else if (stop - p >= 2) {
      const unsigned fastKind = fast[LoadWord(p) & 0x3FF];
      if (stop - p >= 2 + ptrdiff_t{fastKind >> 4} * 2) {
        const char* next = ShortPath(fast, lookup, p, stop);
        if (next != nullptr) {
          p = next;
          continue;
        }
      }
    }
    size_t pos = static_cast<size_t>(p - data);
    if (end - pos < 2) {
      SectionError(kNoEndPair, 0, end);
      break;
    }
    const uint16_t word = LoadWord(data + pos);
    pos += 2;
    param_ = static_cast<uint16_t>(word >> 10);
    if (word == kEndPrefix && end - pos >= 2 && LoadWord(data + pos) == kEndWord) {
      pos += 2;
      if (pos != end) SectionError(kEarlyEndPair, word, end);
      break;
    }
    const OpcodeRow* row = lookup[word & 0x3FF];
    if (!GeneralPath(word, row, pos, end, ops)) break;
    if (row != nullptr && row->kind == OpKind::kLineHeader) fast = fastKinds;
    p = data + pos;
  }
  if (lineOpen_) EndStatement();
  EndLine();
  CheckLineCount();
  return std::move(error_);
}

[[gnu::always_inline]] inline const char* Renderer::ShortPath(const uint8_t* fast, const OpcodeRow* const* lookup,
                                                              const char* p, const char* stop) {
  const uint16_t word = LoadWord(p);
  const unsigned op = word & 0x3FF;
  const unsigned fastKind = fast[op];
  const char* const words = p + 2;
  // The rows of the variable shapes have their operand words counted in
  // the high four bits; the others know theirs.
  auto after = [words, fastKind] { return words + ((fastKind >> 3) & 0x1E); };
  // Each case but the line header and the separator clears the line's
  // DEFtype-only mark, as the general path does; each sets the parameter
  // bits only when it reads them.
  switch (fastKind & 15) {
    case kFastLine:
      NextLine(word);
      return words;
    case kFastColon:
      EndStatement();
      BeginText();
      {
        char* to = text_.Extend(2);
        to[0] = ':';
        to[1] = ' ';
      }
      return words;
    case kFastVariable:
      param_ = static_cast<uint16_t>(word >> 10);
      line_.record.onlyDefType = false;
      PushVariable(LoadWord(words));
      return words + 2;
    case kFastDigits:
      param_ = static_cast<uint16_t>(word >> 10);
      line_.record.onlyDefType = false;
      PushDigits();
      return after();
    case kFastArgs:
      line_.record.onlyDefType = false;
      PushArgs(*lookup[op], word);
      if (PoolUsed() > kMaxLinePool) [[unlikely]] {
        return bytes_.data() +
               PoolOverflow(static_cast<size_t>(after() - bytes_.data()), static_cast<size_t>(stop - bytes_.data()));
      }
      return after();
    case kFastInt:
      line_.record.onlyDefType = false;
      PushInt(LoadWord(words));
      return after();
    case kFastMark:
      line_.record.onlyDefType = false;
      stack_.push_back(Frag{FragKind::kMark, 0, {}});
      return after();
    case kFastText:
      line_.record.onlyDefType = false;
      StatementText(*lookup[op], word);
      return after();
    case kFastAssign:
      if (statement_.list == ListKind::kConst) return nullptr;  // a CONST item: its rule's path
      param_ = static_cast<uint16_t>(word >> 10);
      line_.record.onlyDefType = false;
      Assign(*lookup[op], LoadWord(words), word);
      return words + 2;
    case kFastRow:
      line_.record.onlyDefType = false;
      param_ = static_cast<uint16_t>(word >> 10);
      TemplateRow(*lookup[op], word, words);
      if (PoolUsed() > kMaxLinePool) [[unlikely]] {
        return bytes_.data() +
               PoolOverflow(static_cast<size_t>(after() - bytes_.data()), static_cast<size_t>(stop - bytes_.data()));
      }
      return after();
    case kFastCall:
      NamedStatement(*lookup[op], word, words, true);
      return after();
    case kFastStore:
      NamedStatement(*lookup[op], word, words, false);
      return after();
    case kFastList:
      PositionalStatement(*lookup[op], word, words);
      return after();
    case kFastNext: {
      // As the rule's family renders it (ApplyBlock), without the general
      // path's copy of the operands.
      line_.record.onlyDefType = false;
      param_ = static_cast<uint16_t>(word >> 10);
      const size_t base = OperandBase(1, word);
      const Span item = base < stack_.size() ? stack_[base].text : Span{};
      stack_.Truncate(base);
      // As ListItem(ListKind::kNext, "NEXT", its text), the keyword and the
      // item copied in blocks.
      if (statement_.list != ListKind::kNext) {
        statement_.list = ListKind::kNext;
        statement_.listItems = 0;
        static constexpr char kNext[16] = "NEXT ";
        BeginText();
        CopyPadded(text_.Extend(5), kNext, 5);
      }
      if (statement_.listItems > 0 || statement_.listFirstComma) {
        char* to = text_.Extend(2);
        to[0] = ',';
        to[1] = ' ';
      }
      ++statement_.listItems;
      if (item.size != 0) {
        BeginText();
        AppendSpan(text_, item);
      }
      return after();
    }
    case kFastBytes: {
      // A length word, the bytes, and a pad byte to an even length.
      const size_t size = LoadWord(words);
      if (static_cast<size_t>(stop - words) - 2 < size + size % 2) return nullptr;  // the general path says what is short
      const std::string_view bytes(words + 2, size);
      line_.record.onlyDefType = false;
      // The row tells the two apart, so that the kind need not be kept.
      if (lookup[op]->rule == Rule::kString) {
        StringLiteral(bytes);
      } else {
        Comment(bytes);
      }
      return words + 2 + size + size % 2;
    }
    case kSlowPath:
      return nullptr;
    default:
      // The table holds no other kinds (opcode_table.cc): saying so spares
      // the jump table its range test, an opcode's worth of instructions.
      __builtin_unreachable();
  }
}

[[gnu::always_inline]] inline bool Renderer::GeneralPath(uint16_t word, const OpcodeRow* row, size_t& pos,
                                                         size_t end, Operands& ops) {
  if (row == nullptr) {
    if (!lineOpen_) {
      SectionError(kNoLineHeader, word, end);
      return false;
    }
    UnknownOpcode(word);
    LoseFraming();
    // The operands of an unknown opcode have no known length.
    pos = NextLineStart(pos, end);
    return true;
  }
  if (row->wordsOnly) {
    const size_t size = size_t{row->operandCount} * 2;
    if (end - pos < size) {
      SectionError(kShortOperands, word, end);
      return false;
    }
    WordOperands(*row, bytes_.data() + pos, ops);
    pos += size;
  } else {
    ByteCursor in(bytes_, pos, end);
    if (!ReadMixedOperands(*row, in, ops)) {
      SectionError(kShortOperands, word, end);
      return false;
    }
    pos = in.offset();
  }
  if (row->kind == OpKind::kLineHeader) {
    // The statement state is reset by the statement's end, or here at the
    // first line.
    if (lineOpen_) {
      EndStatement();
    } else {
      ResetStatement();
    }
    EndLine();
    StartLine(word, *row, ops);
    return true;
  }
  if (!lineOpen_) {
    SectionError(kNoLineHeader, word, end);
    return false;
  }
  // A line of DEFtype records alone (and separators without a column) is
  // still a DEFtype-only line.
  if (row->rule != Rule::kDeftype && !(row->rule == Rule::kColon && row->operandCount == 0)) {
    line_.record.onlyDefType = false;
  }
  size_t n = 0;
  switch (row->popKind) {
    case PopKind::kFixed: n = row->pops; break;
    case PopKind::kCountPlus: n = size_t{ops.count} + row->pops; break;
    case PopKind::kAll: n = stack_.size(); break;
  }
  if (row->rule == Rule::kNone) {
    // A template without a rule reads its operands where they lie on the
    // stack; an expression takes their place.
    const size_t base = OperandBase(n, word);
    argv_ = stack_.data() + base;
    argc_ = stack_.size() - base;
    if (row->kind == OpKind::kExpression) {
      Frag f;
      f.text = PlainExpression(*row, ops);
      stack_.Truncate(base);
      stack_.push_back(f);
    } else {
      if (row->kind == OpKind::kStatement || row->kind == OpKind::kListItem) {
        BeginText();
        RenderRow(text_, *row, ops.name);
        line_.verbatimEnd = false;
      }
      stack_.Truncate(base);
    }
    if (PoolUsed() > kMaxLinePool) [[unlikely]] pos = PoolOverflow(pos, end);
    return true;
  }
  // A declaration's AS clause is pushed after its bounds (in REDIM, before
  // the array reference) and is handed over last: it sits on top, so the
  // operands are taken from below it, and it comes with them.
  size_t depth = stack_.size();
  if ((row->rule == Rule::kDecl || row->rule == Rule::kAref) && depth != 0 &&
      stack_[depth - 1].kind == FragKind::kAsClause) {
    --depth;
  }
  if (n > depth) {
    StackTooShort(n, word);
    n = depth;
  }
  const size_t base = depth - n;
  args_.assign(stack_.begin() + base, stack_.end());
  stack_.Truncate(base);
  argv_ = args_.data();
  argc_ = args_.size();
  ByteCursor in(bytes_, pos, end);
  Apply(*row, ops, in);
  pos = in.offset();
  if (PoolUsed() > kMaxLinePool) [[unlikely]] pos = PoolOverflow(pos, end);
  return true;
}

void Renderer::CheckLineCount() {
  if (error_.empty() && lineCount_ != section_.lineCount) {
    error_ = SectionName(section_) + " has " + std::to_string(lineCount_) +
                 " lines, but its trailer at offset " + HexWord(section_.trailerOffset) + " counts " +
                 std::to_string(section_.lineCount);
    if (framingLost_) error_ += " (framing was lost at offset " + HexWord(firstLost_) + ")";
  }
}

size_t Renderer::PoolOverflow(size_t pos, size_t end) {
  // The expressions of one line have grown past any the editor makes: the
  // line is marked, and decoding goes on at the next line, so that a small
  // damaged file cannot make it copy without bound.
  Problem("the expressions of the line pass " + std::to_string(kMaxLinePool) + " bytes at offset " +
          HexWord(OpOffset()));
  LoseFraming();
  return NextLineStart(pos, end);
}

// Steps by whole words to the first one that looks like a line header, operand or not; the
// trailer's line count is the check on such a guess. The end prefix counts only with exactly 4
// bytes left, where the end pair belongs. If neither turns up, fewer than 2 bytes remain and Run
// reports the missing end pair.
size_t Renderer::NextLineStart(size_t pos, size_t end) const {
  while (end - pos >= 2) {
    const uint16_t next = LoadWord(bytes_.data() + pos);
    if (IsLineHeader(next) || (next == kEndPrefix && end - pos == 4)) break;
    pos += 2;
  }
  return pos;
}

// Run uses one Operands for the whole section, so the name, the counts and the bytes of the opcode
// before are cleared first. A field index at or past the operand count means that the row has no
// such field. The top bit is no part of a count: 0x8002 gives a count of 2 and stays whole in
// rawCount. The copy has no bound of its own, so such a row may have no more operands than
// ops.values holds.
void Renderer::WordOperands(const OpcodeRow& row, const char* words, Operands& ops) {
  const unsigned count = row.operandCount;
  ops.name = 0xFFFF;
  ops.count = ops.rawCount = 0;
  ops.bytes = {};
  ops.valueCount = count;
  for (unsigned i = 0; i < count; ++i) ops.values[i] = LoadWord(words + 2 * i);
  if (row.nameField < count) ops.name = ops.values[row.nameField];
  if (row.countField < count) {
    ops.rawCount = ops.values[row.countField];
    ops.count = ops.rawCount & 0x7FFF;
  }
}

[[gnu::always_inline]] inline void Renderer::AppendName(TextBuffer& out, uint16_t ref) {
  const SaveNames::Entry* entry = names_.At(ref);
  if (entry != nullptr && !entry->lineEnd) {
    // The padded copy of the names lets the name be copied in blocks.
    const size_t size = entry->text.size();
    CopyPadded(out.Extend(size), names_.Padded() + entry->padded, size);
  } else {
    out += BadName(ref, entry);
  }
}

[[gnu::always_inline]] inline void Renderer::PushVariable(uint16_t ref) {
  const auto begin = static_cast<uint32_t>(pool_.size());
  AppendName(pool_, ref);
  pool_ += Suffix(param_);
  stack_.push_back(Frag{FragKind::kExpr, 0, {begin, static_cast<uint32_t>(pool_.size() - begin)}});
}

[[gnu::always_inline]] inline void Renderer::PushDigits() {
  const auto begin = static_cast<uint32_t>(pool_.size());
  uint32_t size = 1;
  if (param_ >= 10) {
    char* to = pool_.Extend(2);
    to[0] = static_cast<char>('0' + param_ / 10);
    to[1] = static_cast<char>('0' + param_ % 10);
    size = 2;
  } else {
    pool_ += static_cast<char>('0' + param_);
  }
  stack_.push_back(Frag{FragKind::kExpr, 0, {begin, size}});
}

[[gnu::always_inline]] inline void Renderer::PushInt(uint16_t value) {
  // The five digits at most end at `last`, and the 16 bytes from the first
  // lie in the array: they are copied as one block (the pool keeps its
  // slack).
  char digits[24];
  char* const last = digits + 8;
  char* p = last;
  unsigned v = value;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  const auto size = static_cast<uint32_t>(last - p);
  const auto begin = static_cast<uint32_t>(pool_.size());
  CopyPadded(pool_.Extend(size), p, size);
  stack_.push_back(Frag{FragKind::kExpr, 0, {begin, size}});
}

[[gnu::always_inline]] inline size_t Renderer::PieceSize(const OpcodeRow& row, const Frag* args, size_t n) {
  if (row.ordered && n == row.pops) {
    // Most templates take one or two operands: those are added without the
    // loop.
    size_t need = row.constSize;
    if (n >= 1) need += args[0].text.size;
    if (n >= 2) need += args[1].text.size;
    for (size_t j = 2; j < n; ++j) need += args[j].text.size;
    return need;
  }
  size_t need = 0;
  for (unsigned i = 0; i < row.pieceCount; ++i) {
    const TemplatePiece piece = row.pieces[i];
    if (piece.token == 0) {
      need += piece.size;
    } else if (size_t{piece.token} - kArg1 < n) {
      need += args[piece.token - kArg1].text.size;
    }
  }
  return need;
}

[[gnu::always_inline]] inline void Renderer::WritePieces(char* to, const OpcodeRow& row, const Frag* args, size_t n) const {
  // The templates are padded and the pool keeps its slack, so each piece is
  // copied in whole blocks; `to` has the slack of its buffer after it.
  const char* pool = pool_.data();
  const char* text = row.text.data();
  if (row.ordered && n == row.pops) {
    // Text, $1, text, $2, ..., text; most statements take one operand.
    const TemplatePiece* piece = row.pieces;
    CopyPadded(to, text + piece->begin, piece->size);
    to += piece->size;
    if (n == 1) {
      CopyPadded(to, pool + args[0].text.begin, args[0].text.size);
      to += args[0].text.size;
      CopyPadded(to, text + piece[2].begin, piece[2].size);
      return;
    }
    for (size_t j = 0; j < n; ++j) {
      const Span span = args[j].text;
      CopyPadded(to, pool + span.begin, span.size);
      to += span.size;
      piece += 2;
      CopyPadded(to, text + piece->begin, piece->size);
      to += piece->size;
    }
    return;
  }
  for (unsigned i = 0; i < row.pieceCount; ++i) {
    const TemplatePiece piece = row.pieces[i];
    if (piece.token == 0) {
      CopyPadded(to, text + piece.begin, piece.size);
      to += piece.size;
    } else if (size_t{piece.token} - kArg1 < n) {
      const Span span = args[piece.token - kArg1].text;
      CopyPadded(to, pool + span.begin, span.size);
      to += span.size;
    }
  }
}

[[gnu::always_inline]] inline bool Renderer::InPlace(const OpcodeRow& row, size_t base, size_t n) {
  // The operands of most expressions are the last texts of the pool, in
  // order, each short: then the result is written over them, with no copy
  // of them elsewhere first. The pool's bytes from the first operand on
  // belong to these operands alone (any text kept elsewhere, such as an
  // array's parts, lies before the text it was taken into), so nothing
  // else reads them.
  const Span a = stack_[base].text;
  const Span b = n == 2 ? stack_[base + 1].text : Span{a.begin + a.size, 0};
  if (a.begin + a.size != b.begin || b.begin + b.size != pool_.size() || a.size > 16 || b.size > 16) return false;
  // Both are read whole first (the pool keeps its slack after its end), as
  // the result overwrites them.
  char first[16], second[16];
  std::memcpy(first, pool_.data() + a.begin, 16);
  std::memcpy(second, pool_.data() + b.begin, 16);
  const size_t need = row.constSize + a.size + b.size;
  pool_.Truncate(a.begin);
  char* to = pool_.Extend(need);
  // The pieces from left to right, each in whole blocks: the bytes a block
  // writes past its piece are written again by the next piece.
  const char* text = row.text.data();
  const TemplatePiece* piece = row.pieces;
  CopyPadded(to, text + piece[0].begin, piece[0].size);
  to += piece[0].size;
  std::memcpy(to, first, 16);
  to += a.size;
  CopyPadded(to, text + piece[2].begin, piece[2].size);
  if (n == 2) {
    to += piece[2].size;
    std::memcpy(to, second, 16);
    to += b.size;
    CopyPadded(to, text + piece[4].begin, piece[4].size);
  }
  stack_[base] = Frag{FragKind::kExpr, 0, {a.begin, static_cast<uint32_t>(need)}};
  stack_.Truncate(base + 1);
  // The limit of a line's expressions counts what a copy would have taken.
  poolSaved_ += a.size + b.size;
  return true;
}

[[gnu::always_inline]] inline void Renderer::PushArgs(const OpcodeRow& row, uint16_t word) {
  // Plain text and operands: the operands lie on the top of the stack, and
  // the result takes their place. Its size is known first, so it is
  // written with one check of the room.
  const size_t base = OperandBase(row.pops, word);
  const size_t n = stack_.size() - base;
  if (row.ordered && n == row.pops && (n == 1 || n == 2) && InPlace(row, base, n)) return;
  const size_t need = PieceSize(row, stack_.data() + base, n);
  const auto begin = static_cast<uint32_t>(pool_.size());
  char* to = pool_.Extend(need);
  WritePieces(to, row, stack_.data() + base, n);
  const Frag f{FragKind::kExpr, 0, {begin, static_cast<uint32_t>(need)}};
  if (n == 0) {
    stack_.push_back(f);
  } else {
    stack_[base] = f;
    stack_.Truncate(base + 1);
  }
}

[[gnu::always_inline]] inline void Renderer::StatementText(const OpcodeRow& row, uint16_t word) {
  const size_t base = OperandBase(row.pops, word);
  const size_t n = stack_.size() - base;
  if (row.shape == Shape::kPrintText) StartPrint();
  BeginText();
  const Frag* args = stack_.data() + base;
  WritePieces(text_.Extend(PieceSize(row, args, n)), row, args, n);
  line_.verbatimEnd = false;
  stack_.Truncate(base);
  if (row.shape == Shape::kIfText) {
    text_ += ' ';
    ResetStatement();
  }
}

inline size_t Renderer::TakeRowOperands(const OpcodeRow& row, uint16_t word, const char* words) {
  size_t n = row.pops;
  if (row.popKind == PopKind::kCountPlus && row.countField < row.operandCount) {
    n += LoadWord(words + 2 * row.countField) & 0x7FFF;
  }
  const size_t base = OperandBase(n, word);
  argv_ = stack_.data() + base;
  argc_ = stack_.size() - base;
  return base;
}

void Renderer::PositionalStatement(const OpcodeRow& row, uint16_t word, const char* words) {
  line_.record.onlyDefType = false;
  const size_t base = TakeRowOperands(row, word, words);
  BeginText();
  CopyPadded(text_.Extend(row.pieces[0].size), row.text.data(), row.pieces[0].size);
  AppendPositional(text_, 0, row.pieces[1].token == kPositional);
  line_.verbatimEnd = false;
  stack_.Truncate(base);
}

void Renderer::NamedStatement(const OpcodeRow& row, uint16_t word, const char* words,
                                                            bool call) {
  line_.record.onlyDefType = false;
  param_ = static_cast<uint16_t>(word >> 10);
  const uint16_t name = LoadWord(words + 2 * row.nameField);
  const size_t base = OperandBase(size_t{row.pops} + (LoadWord(words + 2 * row.countField) & 0x7FFF), word);
  argv_ = stack_.data() + base;
  argc_ = stack_.size() - base;
  BeginText();
  AppendName(text_, name);
  if (call) {
    // Without arguments the name stands alone (`Foo: x`).
    if (argc_ > 0) {
      text_ += ' ';
      JoinSpans(text_, 0, argc_);
    }
  } else {
    text_ += Suffix(param_);
    text_ += '(';
    JoinSpans(text_, argc_ > 0 ? 1 : 0, argc_);
    text_ += ") = ";
    if (argc_ > 0) AppendSpan(text_, argv_[0].text);
  }
  line_.verbatimEnd = false;
  stack_.Truncate(base);
}

void Renderer::TemplateRow(const OpcodeRow& row, uint16_t word, const char* words) {
  // As the general path renders a row without a rule, reading only the
  // name and the count of its words.
  const uint16_t name = row.nameField < row.operandCount ? LoadWord(words + 2 * row.nameField) : uint16_t{0xFFFF};
  const size_t base = TakeRowOperands(row, word, words);
  if (row.kind == OpKind::kExpression) {
    const auto begin = static_cast<uint32_t>(pool_.size());
    RenderRow(pool_, row, name);
    const Frag f{FragKind::kExpr, 0, {begin, static_cast<uint32_t>(pool_.size() - begin)}};
    stack_.Truncate(base);
    stack_.push_back(f);
    return;
  }
  if (row.kind == OpKind::kStatement || row.kind == OpKind::kListItem) {
    BeginText();
    RenderRow(text_, row, name);
    line_.verbatimEnd = false;
  }
  stack_.Truncate(base);
}

[[gnu::always_inline]] inline void Renderer::Assign(const OpcodeRow& row, uint16_t ref, uint16_t word) {
  const size_t base = OperandBase(row.pops, word);
  const size_t n = stack_.size() - base;
  const Span value = n > 0 ? stack_[base].text : Span{};
  BeginText();
  AppendName(text_, ref);
  text_ += Suffix(param_);
  // The value lies in the pool, whose slack lets it be copied in blocks.
  char* to = text_.Extend(3 + value.size);
  to[0] = ' ';
  to[1] = '=';
  to[2] = ' ';
  CopyPadded(to + 3, pool_.data() + value.begin, value.size);
  line_.verbatimEnd = false;
  stack_.Truncate(base);
}

[[gnu::always_inline]] inline void Renderer::NextLine(uint16_t word) {
  EndStatement();
  EndLine();
  OpenLine();
  // The indent is the parameter: at most 63, within a line.
  text_.clear();
  text_.AppendBlanks(word >> 10);
  line_.contentStart = text_.size();
}

void Renderer::StartLine(uint16_t word, const OpcodeRow& row, const Operands& ops) {
  OpenLine();
  unsigned indent = word >> 10;
  switch (row.rule) {
    case Rule::kLine:
      if (ops.valueCount > 0) {
        uint16_t w = ops.values[0];
        indent = (w & 0x3FF) != 0 ? w : w >> 10;
      }
      break;
    case Rule::kIncline:
      line_.record.included = true;
      break;
    case Rule::kLabel: {
      line_.labelled = true;
      line_.labelNeedsSpace = true;
      text_ = Name(ops.name);
      if (!names_.IsLineNumber(ops.name)) text_ += ':';
      if (ops.valueCount >= 3) line_.labelColumn = ops.values[2];
      indent = 0;
      break;
    }
    default: break;
  }
  if (indent > kMaxColumn || line_.labelColumn > kMaxColumn) {
    Problem("the indent or column " + std::to_string(std::max(indent, line_.labelColumn)) + " of the line header at offset " +
            HexWord(OpOffset()) + " is past a line's " + std::to_string(kMaxColumn) + " characters");
    indent = 0;
    line_.labelColumn = 0;
  }
  if (!line_.labelled) text_.assign(indent, ' ');
  line_.contentStart = text_.size();
}

[[gnu::always_inline]] inline void Renderer::EndLine() {
  if (!lineOpen_) return;
  TextBuffer& text = text_;
  if (line_.record.problem) {
    text = kUndecodedPrefix;
    text += problem_;
    text += ')';
  } else if (!line_.verbatimEnd) {
    // Blanks at the end go, unless the line is nothing but blanks.
    size_t kept = text.size();
    while (kept > 0 && text.data()[kept - 1] == ' ') --kept;
    if (kept > 0) text.Truncate(kept);
  }
  text.append("\r\n", 2);
  printer_.Line(line_.record, defTypes_);
  lineOpen_ = false;
  stack_.clear();
}

void Renderer::StackLeftOver() {
  Problem("the stack holds " + std::to_string(stack_.size()) + " entries at the statement end at offset " +
          HexWord(OpOffset()));
  stack_.clear();
}

void Renderer::SectionError(SectionFault fault, uint16_t word, size_t end) {
  switch (fault) {
    case kNoEndPair:
      error_ = SectionName(section_) + " ends at offset " + HexWord(OpOffset()) + " without its end pair 0009 0008";
      return;
    case kEarlyEndPair:
      error_ = "the end pair of " + SectionName(section_) + " at offset " + HexWord(OpOffset()) +
                   " comes before the stream's declared end at " + HexWord(end);
      return;
    case kNoLineHeader:
      error_ = SectionName(section_) + " does not start with a line header (word " + HexWord(word) +
                   " at offset " + HexWord(OpOffset()) + ")";
      return;
    case kShortOperands:
      if (lineOpen_) {
        Problem("the operands of opcode " + HexWord(word) + " at offset " + HexWord(OpOffset()) +
                " run past the stream's end");
      }
      error_ = "the operands of opcode " + HexWord(word) + " at offset " + HexWord(OpOffset()) + " in " +
                   SectionName(section_) + " run past the stream's end at " + HexWord(end);
      return;
  }
}

void Renderer::UnknownOpcode(uint16_t word) { Problem("opcode " + HexWord(word) + " at offset " + HexWord(OpOffset())); }

void Renderer::StackTooShort(size_t n, uint16_t word) {
  Problem("the stack holds fewer than " + std::to_string(n) + " operands for opcode " + HexWord(word) +
          " at offset " + HexWord(OpOffset()));
}

void Renderer::Problem(const std::string& words) {
  if (lineOpen_ && !line_.record.problem) {
    problem_ = words;
    line_.record.problem = true;
  }
}

// Reads the operands in the order of the row. When it gives false, ops is filled in part and must
// not be used. At most 4 words are kept in values; further ones are read just to move the cursor.
bool Renderer::ReadMixedOperands(const OpcodeRow& row, ByteCursor& in, Operands& ops) {
  ops.valueCount = 0;
  for (unsigned f = 0; f < row.operandCount; ++f) {
    uint16_t w = 0;
    switch (row.operands[f]) {
      case Operand::kWord:
      case Operand::kValue:
      case Operand::kCount:
      case Operand::kName:
        if (!in.Word(w)) return false;
        if (ops.valueCount < 4) ops.values[ops.valueCount++] = w;
        if (row.operands[f] == Operand::kCount) {
          ops.rawCount = w;
          ops.count = w & 0x7FFF;
        }
        if (f == row.nameField) ops.name = w;
        break;
      case Operand::kBytes:
      case Operand::kComment:
      case Operand::kSignature:
        // Stored bytes are padded to an even length: 5 bytes take 8 with their length word and one
        // pad byte.
        if (!in.Word(w) || !in.Take(w, ops.bytes) || !in.Skip(w % 2)) return false;
        break;
      case Operand::kLong:
      case Operand::kSingle: {
        uint16_t lo = 0, hi = 0;
        if (!in.Word(lo) || !in.Word(hi)) return false;
        // The low word comes first: 0x0001 and then 0x0002 give 0x00020001.
        ops.long32 = lo | (uint32_t{hi} << 16);
        break;
      }
      case Operand::kDouble:
      case Operand::kCurrency: {
        uint64_t value = 0;
        for (unsigned i = 0; i < 4; ++i) {
          if (!in.Word(w)) return false;
          value |= uint64_t{w} << (16 * i);
        }
        ops.long64 = value;
        break;
      }
      case Operand::kDefFn: {
        // name ref, flags, count, then the argument records.
        size_t start = in.offset();
        uint16_t ref = 0, flags = 0, count = 0;
        if (!in.Word(ref) || !in.Word(flags) || !in.Word(count)) return false;
        // 0xFFFF means no argument records here, not 65535 of them. A count of 2 skips 12 bytes,
        // or 16 when qbx71_ is set.
        size_t records = count == 0xFFFF ? 0 : count;
        if (!in.Skip(records * (qbx71_ ? 8 : 6))) return false;
        // Bits 10 to 14 of the flags give the length of the bytes that follow the records: 0x0C00
        // means 3, and a pad byte makes it 4.
        size_t alias = (flags >> 10) & 0x1F;
        if (!in.Skip(alias + alias % 2)) return false;
        // The bytes are kept raw from the name ref on, so whoever reads them has to take the three
        // words and the records apart again.
        ops.bytes = bytes_.substr(start, in.offset() - start);
        break;
      }
      case Operand::kInputHead: {
        // Count and flags, and one more word when the count passes 2; only
        // the flags are used.
        uint16_t count = 0, extra = 0;
        if (!in.Word(count) || !in.Word(ops.inputFlags)) return false;
        if (count > 2 && !in.Word(extra)) return false;
        break;
      }
    }
  }
  return true;
}

std::string_view Renderer::BadName(uint16_t ref, const SaveNames::Entry* entry) {
  if (entry == nullptr) {
    Problem("the name ref " + HexWord(ref) + " at offset " + HexWord(OpOffset()) + " lands on no name entry");
    return "?";
  }
  if (entry->lineEnd) {
    Problem("the name at ref " + HexWord(ref) + " holds a line-end byte (offset " + HexWord(OpOffset()) + ")");
  }
  return entry->text;
}

std::string_view Renderer::TypeSuffixOf(unsigned param) {
  const char* suffix = TypeSuffix(param, qbx71_);
  if (suffix != nullptr) return suffix;
  Problem("the type parameter " + std::to_string(param) + " at offset " + HexWord(OpOffset()) + " is no type");
  return "";
}

void Renderer::CheckLineEnds(std::string_view bytes) {
  if (std::memchr(bytes.data(), '\r', bytes.size()) != nullptr ||
      std::memchr(bytes.data(), '\n', bytes.size()) != nullptr) {
    Problem("the bytes stored at offset " + HexWord(OpOffset()) + " hold a line end");
  }
}

Frag Renderer::MakeFrag(std::string_view text, FragKind kind) {
  Frag f;
  f.kind = kind;
  // The span is set before the append, while the pool's size is still the start of the new text.
  f.text = Span{static_cast<uint32_t>(pool_.size()), static_cast<uint32_t>(text.size())};
  pool_.append(text);
  return f;
}

// An operand that is not there reads as an empty fragment. This looks at args_, which Run fills
// for rows with a rule; rows without one have their operands in argv_.
const Frag& Renderer::Arg(size_t i) const {
  static const Frag kEmpty;
  return i < args_.size() ? args_[i] : kEmpty;
}

void Renderer::BlankAfterLabel() {
  line_.labelNeedsSpace = false;
  if (line_.labelColumn != 0) {
    PadTo(line_.labelColumn);
  } else {
    text_ += ' ';
  }
}

void Renderer::AppendVerbatim(std::string_view text) {
  text_ += text;
  line_.verbatimEnd = true;
}

void Renderer::PadToComment(unsigned column) {
  if (column <= kMaxColumn && text_.size() >= column && !text_.empty() && text_.back() == ' ') {
    line_.labelNeedsSpace = false;
    return;
  }
  PadTo(column);
}

void Renderer::PadTo(unsigned column) {
  line_.labelNeedsSpace = false;
  if (column > kMaxColumn) {
    Problem("the column " + std::to_string(column) + " at offset " + HexWord(OpOffset()) + " is past a line's " +
            std::to_string(kMaxColumn) + " characters");
    column = 0;
  }
  if (text_.size() < column) {
    text_.AppendBlanks(column - text_.size());
  } else {
    text_ += ' ';
  }
}

namespace {

void CutTo(TextBuffer& out, size_t size) { out.Truncate(size); }
void CutTo(std::string& out, size_t size) { out.resize(size); }

}  // namespace

template <class Out>
void Renderer::AppendPositional(Out& out, size_t from, bool markFollows) {
  // Every position is written; the empty ones at the end are cut off again.
  size_t kept = out.size();
  for (size_t i = from; i < argc_; ++i) {
    if (i > from) out.append(", ", 2);
    const Frag& a = argv_[i];
    if (a.kind == FragKind::kMark || a.kind == FragKind::kAbsent) {
      // With `markFollows`, a marker before an argument stands for it.
      if (a.kind != FragKind::kMark || !markFollows || i + 1 >= argc_ || argv_[i + 1].kind == FragKind::kMark ||
          argv_[i + 1].kind == FragKind::kAbsent) {
        continue;
      }
      ++i;
    }
    const Span span = argv_[i].text;
    AppendSpan(out, span);
    if (span.size != 0) kept = out.size();
  }
  CutTo(out, kept);
}

template <class Out>
[[gnu::always_inline]] inline void Renderer::JoinArgs(Out& out, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (i > from) out += ", ";
    AppendSpan(out, argv_[i].text);
  }
}

std::string Renderer::Positional(size_t from, bool markFollows) {
  std::string out;
  AppendPositional(out, from, markFollows);
  return out;
}

template <class Out>
void Renderer::RenderToken(Out& out, unsigned token, uint16_t name) {
  const size_t n = argc_;
  switch (token) {
    case kAllArgs: JoinArgs(out, 0, n); break;
    case kRestArgs: JoinArgs(out, n > 0 ? 1 : 0, n); break;
    case kInitArgs: JoinArgs(out, 0, n > 0 ? n - 1 : 0); break;
    case kInnerArgs: JoinArgs(out, n > 0 ? 1 : 0, n > 1 ? n - 1 : 0); break;
    case kLastArg:
      if (n > 0) AppendSpan(out, argv_[n - 1].text);
      break;
    case kNameText: out += Name(name); break;
    case kSuffix: out += Suffix(param_); break;
    case kParam: out += std::to_string(param_); break;
    case kPositional: AppendPositional(out, 0, true); break;
    case kAbsentList: AppendPositional(out, 0, false); break;
    case kCallArgs:
      if (n > 0) {
        out += '(';
        JoinArgs(out, 0, n);
        out += ')';
      }
      break;
    default:
      if (token >= kArg1 && token < kArg1 + 9 && size_t{token} - kArg1 < n) AppendSpan(out, argv_[token - kArg1].text);
      break;
  }
}

template <class Out>
void Renderer::Render(Out& out, std::string_view text, const Operands& ops) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20) {
      // A run of plain text up to the next token.
      size_t end = i + 1;
      while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x20) ++end;
      out.append(text.data() + i, end - i);
      i = end - 1;
      continue;
    }
    RenderToken(out, c, ops.name);
  }
}

void Renderer::JoinSpans(TextBuffer& out, size_t from, size_t to) {
  if (from >= to) return;
  // The size first, then one check of the room: the operands and the
  // blanks are copied in blocks (the pool's slack and the buffer's).
  size_t need = 2 * (to - from - 1);
  for (size_t i = from; i < to; ++i) need += argv_[i].text.size;
  char* at = out.Extend(need);
  // Taken after Extend, which may move the pool when `out` is the pool;
  // the operands lie before the bytes it adds, so none is overwritten
  // before it is read.
  const char* pool = pool_.data();
  for (size_t i = from; i < to; ++i) {
    if (i > from) {
      at[0] = ',';
      at[1] = ' ';
      at += 2;
    }
    const Span span = argv_[i].text;
    CopyPadded(at, pool + span.begin, span.size);
    at += span.size;
  }
}

void Renderer::RenderRow(TextBuffer& out, const OpcodeRow& row, uint16_t name) {
  // The template's pieces: its plain text is padded, so it is copied in
  // whole blocks.
  const char* text = row.text.data();
  for (unsigned i = 0; i < row.pieceCount; ++i) {
    const TemplatePiece piece = row.pieces[i];
    switch (piece.token) {
      case 0:
        CopyPadded(out.Extend(piece.size), text + piece.begin, piece.size);
        break;
      case kArg1:
      case kArg1 + 1:
      case kArg1 + 2:
      case kArg1 + 3:
      case kArg1 + 4:
      case kArg1 + 5:
      case kArg1 + 6:
      case kArg1 + 7:
      case kArg1 + 8:
        if (size_t{piece.token} - kArg1 < argc_) AppendSpan(out, argv_[piece.token - kArg1].text);
        break;
      // Names, suffixes and lists of operands, the commonest tokens after
      // the operands, are copied here rather than through the token
      // renderer.
      case kNameText:
        AppendName(out, name);
        break;
      case kSuffix:
        out += Suffix(param_);
        break;
      case kAllArgs:
        JoinSpans(out, 0, argc_);
        // An empty list keeps the blank after a keyword (`CLOSE : x`), but
        // an implicit CALL without arguments is its name alone (`Foo: x`).
        if (argc_ == 0 && row.pieces[0].token == kNameText && !out.empty() && out.back() == ' ') out.pop_back();
        break;
      case kRestArgs:
        JoinSpans(out, argc_ > 0 ? 1 : 0, argc_);
        break;
      default:
        RenderToken(out, piece.token, name);
        break;
    }
  }
}

// The template's body lies in this source file, so another file that renders into a std::string
// links against this instance.
template void Renderer::Render(std::string& out, std::string_view text, const Operands& ops);

}  // namespace verto::qbsave
