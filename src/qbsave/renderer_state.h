// The state of the section renderer, shared by the engine
// (section_renderer.cc) and the named rules (statement_rules.cc).
#ifndef VERTO_QBSAVE_RENDERER_STATE_H_
#define VERTO_QBSAVE_RENDERER_STATE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qbsave/byte_cursor.h"
#include "qbsave/layout.h"
#include "qbsave/opcode_table.h"
#include "qbsave/save_names.h"
#include "qbsave/section_chain.h"
#include "qbsave/section_renderer.h"
#include "qbsave/text_buffer.h"

namespace verto::qbsave {

// What an entry of the expression stack holds.
enum class FragKind : uint8_t {
  kExpr,     // rendered expression text
  kAbsent,   // 0172: an absent argument
  kMark,     // 0173: a positional marker
  kNoLower,  // 0018: no lower bound written
  kAsClause, // 0015/0016/017C: `AS type`, with its column
  kArray,    // 000E: an array reference, with its parts kept for REDIM
  kTagged,   // a CIRCLE argument tagged with its position
};

// A span of the line's text pool.
struct Span {
  uint32_t begin = 0;
  uint32_t size = 0;
};

// An entry of the expression stack. Its texts live in the renderer's pool
// for the current line, so entries copy as plain values; they are kept to
// 16 bytes, as the stack copies them at every push.
struct Frag {
  FragKind kind = FragKind::kExpr;
  uint32_t column = 0;  // AS column, the CIRCLE position, or kArray: its ArrayParts
  Span text;
};

// What REDIM reads of an array reference: the size of its name with its
// suffix (the start of its text), and its arguments in the parts pool.
struct ArrayParts {
  uint32_t nameSize = 0;
  Span parts;
};

// The expression stack: its entries are plain values, so it grows like a
// vector but pops by moving its top alone, without a call.
class FragStack {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Frag* data() { return data_; }
  const Frag* begin() const { return data_; }
  const Frag* end() const { return data_ + size_; }
  Frag& operator[](size_t i) { return data_[i]; }
  Frag& back() { return data_[size_ - 1]; }
  void push_back(const Frag& frag) {
    if (size_ == room_) Grow();
    data_[size_++] = frag;
  }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  // Pops entries down to `n` (at most the size).
  void Truncate(size_t n) { size_ = n; }

 private:
  [[gnu::noinline]] void Grow() {
    store_.resize(2 * size_ + 16);
    data_ = store_.data();
    room_ = store_.size();
  }

  std::vector<Frag> store_;
  Frag* data_ = nullptr;
  size_t size_ = 0;
  size_t room_ = 0;
};

// The operands read after an opcode word.
struct Operands {
  uint16_t values[4] = {};  // the word fields in order (w, v, k, i)
  unsigned valueCount = 0;
  uint16_t count = 0;       // the k field, masked
  uint16_t rawCount = 0;    // the k field as stored
  uint16_t name = 0xFFFF;   // the first i field
  std::string_view bytes;   // s, c, g: the bytes without padding
  uint32_t long32 = 0;
  uint64_t long64 = 0;
  uint16_t inputFlags = 0;  // the INPUT head's flags
};

// Which list statement is open on the current statement.
enum class ListKind : uint8_t { kNone, kDeclare, kConst, kField, kRedim, kCase, kNext, kErase, kRead };

// The state of the open line, reset by value when a line opens.
struct LineState {
  RenderedLine record{.problem = false, .included = false, .onlyDefType = true};
  size_t contentStart = 0;  // where the line's statements start (after the indent)
  bool labelled = false;
  bool labelNeedsSpace = false;  // the label's blank or column is still to come
  unsigned labelColumn = 0;
  bool verbatimEnd = false;    // the line ends in stored text, whose blanks stay
  size_t paddedColonEnd = 0;   // where the padding of the last 0007 ended
};

// The state of the statement, reset by value at each colon and line header.
struct StatementState {
  ListKind list = ListKind::kNone;
  unsigned listItems = 0;
  bool listFirstComma = false;  // FIELD: the first item too follows ", "
  bool shared = false;
  bool memberPending = false;   // a TYPE member waits for its AS clause
};

// The open PRINT or INPUT list of the statement, reset with it.
struct IoList {
  bool printStarted = false;
  bool hasInputFile = false;
  uint16_t inputFlags = 0;
  Frag inputFile;
  Frag inputPrompt;
};

class Renderer {
 public:
  Renderer(std::string_view bytes, const Section& section, const SaveNames& names, bool qbx71, LinePrinter& printer);
  // Renders the section; returns its error ("" when none).
  std::string Run();

 private:
  // Engine (section_renderer.cc).
  // The short path of the loop for the opcode at `p`, whose operand words
  // are there before `stop`, by its kind in `fast` and its row in `lookup`:
  // returns where the next opcode starts, or nullptr when the opcode takes
  // the general path.
  const char* ShortPath(const uint8_t* fast, const OpcodeRow* const* lookup, const char* p, const char* stop);
  // The general path of the loop for the opcode `word` and its row (nullptr
  // for an opcode the table lacks): false when the section cannot go on.
  bool GeneralPath(uint16_t word, const OpcodeRow* row, size_t& pos, size_t end, Operands& ops);
  // Checks the line count against the trailer when the stream has ended.
  void CheckLineCount();
  void StartLine(uint16_t word, const OpcodeRow& row, const Operands& ops);
  // Ends the statement and the line, and starts a line of the indent in
  // the header `word` (0000) alone.
  void NextLine(uint16_t word);
  void EndLine();
  // Opens a line: its record, its DEFtype records, its pools and its label
  // start empty (its text is set by the caller).
  void OpenLine() {
    line_ = LineState{};
    lineOpen_ = true;
    ++lineCount_;
    // The buffers keep their room from line to line. The parts of array
    // references are read only through what their line recorded (an
    // index), so they are not cleared: a section's stream, at most 64 KB,
    // bounds them.
    defTypes_.clear();
    pool_.clear();
    poolSaved_ = 0;
  }
  // Ends the statement at the current opcode: the stack must be empty.
  void EndStatement() {
    if (!stack_.empty()) StackLeftOver();
    ResetStatement();
  }
  // Marks the line: entries are left on the stack at the statement's end.
  void StackLeftOver();
  void ResetStatement() {
    statement_ = StatementState{};
    io_ = IoList{};
    inputItems_.clear();
  }
  void Problem(const std::string& words);
  // Sets the section's error for a fault of its framing at the current
  // opcode `word` (`end`: where the stream ends).
  enum SectionFault { kNoEndPair, kEarlyEndPair, kNoLineHeader, kShortOperands };
  void SectionError(SectionFault fault, uint16_t word, size_t end);
  // Marks the line: `word` is no opcode of the table.
  void UnknownOpcode(uint16_t word);
  // Marks the line: the stack holds fewer than `n` operands for `word`.
  void StackTooShort(size_t n, uint16_t word);
  // Marks the line whose expressions outgrew the pool's limit after the
  // opcode at OpOffset(); returns where decoding goes on (NextLineStart).
  size_t PoolOverflow(size_t pos, size_t end);
  // Notes that decoding skips words at the current opcode, for the message
  // when the lines then do not match the trailer.
  void LoseFraming() {
    if (!framingLost_) firstLost_ = OpOffset();
    framingLost_ = true;
  }
  // Where decoding goes on after words it cannot frame: the next word from
  // `pos` that can start a line, the end pair, or `end`.
  size_t NextLineStart(size_t pos, size_t end) const;
  // Reads the word operands of `row` from `words` into `ops`.
  void WordOperands(const OpcodeRow& row, const char* words, Operands& ops);
  // Reads the operands of a row with operands other than words from `in`;
  // false when they run past the stream.
  bool ReadMixedOperands(const OpcodeRow& row, ByteCursor& in, Operands& ops);
  // The text of the name at `ref`; marks the line when there is none or
  // it holds a line end.
  std::string_view Name(uint16_t ref) {
    const SaveNames::Entry* entry = names_.At(ref);
    if (entry == nullptr || entry->lineEnd) return BadName(ref, entry);
    return entry->text;
  }
  std::string_view BadName(uint16_t ref, const SaveNames::Entry* entry);
  // The type suffix of a parameter (none for 0); marks the line when the
  // parameter is no type.
  std::string_view Suffix(unsigned param) { return param == 0 ? std::string_view("") : TypeSuffixOf(param); }
  std::string_view TypeSuffixOf(unsigned param);

  // The text pool of the line: entries' texts are spans of it.
  std::string_view View(Span span) const { return pool_.view().substr(span.begin, span.size); }
  // Appends a span of the pool to `out`, which may be the pool itself.
  void AppendSpan(TextBuffer& out, Span span) {
    if (&out == &pool_) {
      pool_.AppendOwn(span.begin, span.size);
    } else {
      // The pool's slack lets the span be copied in blocks.
      CopyPadded(out.Extend(span.size), pool_.data() + span.begin, span.size);
    }
  }
  void AppendSpan(std::string& out, Span span) { out.append(pool_.data() + span.begin, span.size); }
  // Adds text to the pool as an entry of `kind`.
  Frag MakeFrag(std::string_view text, FragKind kind = FragKind::kExpr);
  void Push(const Frag& frag) { stack_.push_back(frag); }
  void PushText(std::string_view text) { stack_.push_back(MakeFrag(text)); }
  // Renders a template with the popped operands into `out` (a TextBuffer
  // or a std::string).
  template <class Out>
  void Render(Out& out, std::string_view text, const Operands& ops);
  // Renders one template token other than plain text.
  template <class Out>
  void RenderToken(Out& out, unsigned token, uint16_t name);
  // Renders the template of `row` (its text cut into pieces when the table
  // was built) into `out`, `name` standing for {n}.
  void RenderRow(TextBuffer& out, const OpcodeRow& row, uint16_t name);
  // The short path of a row without a rule (kFastRow), whose operand words
  // start at `words`. This and the two below are kept out of the loop:
  // inline, they crowd its registers and slow the commoner paths.
  [[gnu::noinline]] void TemplateRow(const OpcodeRow& row, uint16_t word, const char* words);
  // The short paths kFastCall (`call`) and kFastStore: the implicit CALL
  // and the assigned array element, as TemplateRow would render them.
  [[gnu::noinline]] void NamedStatement(const OpcodeRow& row, uint16_t word, const char* words, bool call);
  // The short path kFastList: a keyword and a positional list, as
  // TemplateRow would render them.
  [[gnu::noinline]] void PositionalStatement(const OpcodeRow& row, uint16_t word, const char* words);
  // Where the `n` operands of the opcode `word` start on the stack: all of
  // it, and the line marked, when it holds fewer.
  size_t OperandBase(size_t n, uint16_t word) {
    const size_t depth = stack_.size();
    if (n > depth) [[unlikely]] {
      StackTooShort(n, word);
      return 0;
    }
    return depth - n;
  }
  // The operands of a row whose words start at `words` (its pops, and the
  // count its count field adds): sets argv_ and argc_ to them and returns
  // where they start on the stack.
  size_t TakeRowOperands(const OpcodeRow& row, uint16_t word, const char* words);
  // The short paths of the decoder's loop, for the rows of the commonest
  // shapes: each reads its operands where they lie on the stack and takes
  // their place. `word` is the opcode word, for the messages.
  void PushVariable(uint16_t ref);
  void PushDigits();
  void PushInt(uint16_t value);
  void PushArgs(const OpcodeRow& row, uint16_t word);
  // PushArgs over operands that end the pool: writes the result in their
  // place, or returns false when they are not so placed.
  bool InPlace(const OpcodeRow& row, size_t base, size_t n);
  void StatementText(const OpcodeRow& row, uint16_t word);
  void Assign(const OpcodeRow& row, uint16_t ref, uint16_t word);
  // The size of the pieces of `row` with the `n` operands at `args`, and
  // writing them at `to`, which has room for that size.
  static size_t PieceSize(const OpcodeRow& row, const Frag* args, size_t n);
  void WritePieces(char* to, const OpcodeRow& row, const Frag* args, size_t n) const;
  // Renders the expression of a row without a rule into the pool.
  Span PlainExpression(const OpcodeRow& row, const Operands& ops);
  // The arguments from `from` as positions joined by ", ", a marker or an
  // absent argument giving an empty one (with `markFollows`, a marker
  // before an argument stands for it); empty positions at the end are cut.
  std::string Positional(size_t from, bool markFollows);
  template <class Out>
  void AppendPositional(Out& out, size_t from, bool markFollows);
  // Appends the operands from `from` to `to`, joined by ", ".
  template <class Out>
  void JoinArgs(Out& out, size_t from, size_t to);
  void JoinSpans(TextBuffer& out, size_t from, size_t to);
  // Appends the name at `ref` (marking the line when there is none).
  void AppendName(TextBuffer& out, uint16_t ref);
  const Frag& Arg(size_t i) const;
  std::string ArgText(size_t i) const { return std::string(i < args_.size() ? View(args_[i].text) : ""); }

  // Statement text on the line: BeginText puts the blank (or the column)
  // after a label before the first statement.
  void BeginText() {
    line_.verbatimEnd = false;
    if (line_.labelNeedsSpace) BlankAfterLabel();
  }
  void BlankAfterLabel();
  void Append(std::string_view text) {
    if (text.empty()) return;
    BeginText();
    text_ += text;
  }
  void AppendVerbatim(std::string_view text);
  bool LineIsEmpty() const { return !line_.labelled && text_.size() <= line_.contentStart; }
  // Pads the line to `column`, or adds one blank when it reaches it.
  void PadTo(unsigned column);
  // The ' of a comment stands at its column: the line is padded to it, and
  // one that already reaches it gets one blank unless it ends in one.
  void PadToComment(unsigned column);
  // Marks the line when stored bytes would put a line end inside it. The
  // quick test lets the exact searches run only when a control byte may be
  // there.
  void CheckBytes(std::string_view bytes) {
    if (MayHoldControlByte(bytes)) [[unlikely]] CheckLineEnds(bytes);
  }
  void CheckLineEnds(std::string_view bytes);

  // Named rules (statement_rules.cc).
  // Starts a PRINT statement, unless one is started.
  void StartPrint() {
    if (!io_.printStarted) {
      // The keyword's bytes and the padding after them make one block.
      static constexpr char kPrint[16] = "PRINT ";
      BeginText();
      CopyPadded(text_.Extend(6), kPrint, 6);
    }
    io_.printStarted = true;
  }
  // Pushes a string literal of the stored `bytes`.
  void StringLiteral(std::string_view bytes);
  // Writes a ' comment from its stored bytes: the column word, then the
  // text with its run-length marks.
  void Comment(std::string_view bytes);
  // Applies the rule of `row` through its family's function (the rows of
  // some rules take the loop's short paths instead).
  void Apply(const OpcodeRow& row, const Operands& ops, ByteCursor& in);
  void ApplySeparator(const OpcodeRow& row, const Operands& ops);
  void ApplyLiteral(const OpcodeRow& row, const Operands& ops);
  void ApplyName(const OpcodeRow& row, const Operands& ops);
  void ApplyDeclaration(const OpcodeRow& row, const Operands& ops);
  void ApplyBlock(const OpcodeRow& row, const Operands& ops, ByteCursor& in);
  void ApplyProcedure(const OpcodeRow& row, const Operands& ops);
  void ApplyPrint(const OpcodeRow& row);
  void ApplyInput(const OpcodeRow& row, const Operands& ops);
  void ApplyFile(const OpcodeRow& row, const Operands& ops);
  void ApplyGraphics(const OpcodeRow& row, const Operands& ops);
  void ApplyQbx71(const OpcodeRow& row, const Operands& ops);

  void ListItem(ListKind kind, std::string_view head, std::string_view item);
  void DeclarationItem(std::string text, bool array);
  std::string AsText(const Frag& as, size_t at);
  bool TakeAsClause(Frag& as);
  std::string Bounds(const Frag* args, size_t n) const;
  // The type of a parameter's AS clause: a built-in type's name, or the
  // name of the TYPE at ref `type`.
  std::string_view ParamTypeName(uint16_t type);
  std::string Signature(std::string_view head, std::string_view block, bool definition);
  std::string DefFn(std::string_view block);
  void PrintItem(std::string_view text);
  // Splits the parts of a declaration into its bounds, as written, and its
  // AS clause (`as`, with `hasAs` set, when there is one).
  std::string BoundsAndAs(const Frag* parts, size_t n, Frag& as, bool& hasAs) const;

  std::string_view bytes_;
  const Section& section_;
  const SaveNames& names_;
  bool qbx71_;
  uint16_t param_ = 0;   // the parameter bits of the current opcode
  // Where the current opcode word lies; the loop keeps it as a pointer, one
  // store an opcode, and the messages turn it into a file offset.
  const char* opAt_ = nullptr;
  size_t OpOffset() const { return static_cast<size_t>(opAt_ - bytes_.data()); }

  LinePrinter& printer_;
  // The open line; none before the first line header.
  LineState line_;
  bool lineOpen_ = false;
  size_t lineCount_ = 0;
  std::vector<uint32_t> defTypes_;  // the open line's DEFtype records
  std::string problem_;             // why the open line could not be decoded
  std::string error_;               // why the section cannot be framed
  bool framingLost_ = false;        // words were skipped, first at `firstLost_`
  size_t firstLost_ = 0;
  // The buffers of the open line, which keep their room from line to line.
  TextBuffer& text_;  // the line being built: the printer's open line
  TextBuffer pool_;
  // The bytes the pool would hold had every expression been written after
  // its operands, as in-place results (InPlace) are not: the limit on a
  // line's expressions, kMaxLinePool, is taken on this measure, which does
  // not depend on how the results are placed.
  size_t poolSaved_ = 0;
  size_t PoolUsed() const { return pool_.size() + poolSaved_; }
  FragStack stack_;
  std::vector<Frag> args_;      // the operands the current opcode popped
  // The operands templates read: args_, or the top of the stack for the
  // plain expressions, which are rendered in place.
  const Frag* argv_ = nullptr;
  size_t argc_ = 0;
  std::vector<Frag> partsPool_;     // the arguments kept by array references
  std::vector<ArrayParts> arrays_;  // the array references, for REDIM
  std::vector<Frag> inputItems_;    // the statement's INPUT variables

  StatementState statement_;
  IoList io_;

  // Section state.
  std::string procedureKind_;  // "SUB" or "FUNCTION" after its head line
};

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_RENDERER_STATE_H_
