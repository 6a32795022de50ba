// The state of the section renderer, shared by the engine
// (section_renderer.cc) and the named rules (statement_rules.cc).
#ifndef VERTO_QBSAVE_RENDERER_STATE_H_
#define VERTO_QBSAVE_RENDERER_STATE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qbsave/byte_cursor.h"
#include "qbsave/opcode_table.h"
#include "qbsave/save_names.h"
#include "qbsave/section_chain.h"
#include "qbsave/section_renderer.h"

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

struct Frag {
  FragKind kind = FragKind::kExpr;
  std::string text;
  unsigned column = 0;  // AS column, or the CIRCLE position
  std::string name;     // kArray: the name with its suffix
  std::vector<Frag> parts;  // kArray: the arguments
};

// The operands read after an opcode word.
struct Operands {
  uint16_t values[6] = {};  // the word fields in order (w, v, k, i)
  unsigned valueCount = 0;
  uint16_t count = 0;       // the k field, masked
  uint16_t rawCount = 0;    // the k field as stored
  uint16_t name = 0xFFFF;   // the first i field
  bool hasName = false;
  std::string_view bytes;   // s, c, g: the bytes without padding
  uint32_t long32 = 0;
  uint64_t long64 = 0;
  uint16_t inputWords[3] = {};
};

// Which list statement is open on the current statement.
enum class ListKind : uint8_t { kNone, kDeclare, kConst, kField, kRedim, kCase, kNext, kErase, kRead, kMember };

class Renderer {
 public:
  Renderer(std::string_view bytes, const Section& section, const SaveNames& names, bool qbx71);
  RenderedSection Run();

  // Engine (section_renderer.cc).
  void StartLine(uint16_t word, const OpcodeRow& row, const Operands& ops);
  void EndLine();
  void EndStatement(size_t offset);
  void ResetStatement();
  void Problem(const std::string& words);
  bool ReadOperands(const OpcodeRow& row, ByteCursor& in, Operands& ops);
  bool Pop(size_t n, std::vector<Frag>& out);
  void Push(Frag frag) { stack_.push_back(std::move(frag)); }
  std::string Name(uint16_t ref);
  std::string Suffix(unsigned param);
  std::string Render(std::string_view text, const std::vector<Frag>& args, const Operands& ops);
  void Append(std::string_view text);
  void AppendVerbatim(std::string_view text);
  bool LineIsEmpty() const;
  void PadTo(unsigned column);

  // Named rules (statement_rules.cc).
  void Apply(const OpcodeRow& row, std::vector<Frag>& args, const Operands& ops, ByteCursor& in);

 private:
  void ListItem(ListKind kind, std::string_view head, const std::string& item);
  void DeclarationItem(std::string text, std::vector<Frag>& args);
  std::string AsText(const Frag& as, size_t at);
  bool TakeAsClause(Frag& as);
  std::string Bounds(const std::vector<Frag>& args) const;
  std::string Signature(std::string_view head, std::string_view block, bool definition);
  std::string DefFn(std::string_view block);
  std::string PrintItem(const std::string& text);
  std::string Positional(const std::vector<Frag>& args, bool markFollows) const;

 public:
  std::string_view bytes_;
  const Section& section_;
  const SaveNames& names_;
  bool qbx71_;
  uint16_t param_ = 0;   // the parameter bits of the current opcode
  size_t opOffset_ = 0;  // file offset of the current opcode word

  RenderedSection out_;
  RenderedLine* line_ = nullptr;
  size_t contentStart_ = 0;  // where the line's statements start (after the indent)
  bool labelled_ = false;
  bool labelNeedsSpace_ = false;
  unsigned labelColumn_ = 0;
  bool verbatimEnd_ = false;
  std::vector<Frag> stack_;

  // Statement state, reset at each colon and line header.
  ListKind list_ = ListKind::kNone;
  unsigned listItems_ = 0;
  std::string listSeparatorFirst_;  // what the first item puts before itself
  bool shared_ = false;
  bool printStarted_ = false;
  bool memberPending_ = false;
  std::string inputFile_;
  uint16_t inputFlags_ = 0;
  bool inputHead_ = false;
  std::string inputPrompt_;
  std::vector<std::string> inputItems_;

  // Section state.
  std::string procedureKind_;  // "SUB" or "FUNCTION" after its head line
};

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_RENDERER_STATE_H_
