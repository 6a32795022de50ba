// The opcode table of binary saves, generated from opcodes.tsv: per opcode
// its operand fields, its stack use, what it prints and the versions that
// have it.
#ifndef VERTO_QBSAVE_OPCODE_TABLE_H_
#define VERTO_QBSAVE_OPCODE_TABLE_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "qbsave/opcode_table.inc"

namespace verto::qbsave {

// A stream ends with these two words.
constexpr uint16_t kEndPrefix = 0x0009;
constexpr uint16_t kEndWord = 0x0008;

// The fields that follow an opcode word.
enum class Operand : uint8_t {
  kWord,        // ignored word
  kValue,       // word the template uses
  kCount,       // count word for the stack use (masked with 0x7FFF)
  kName,        // name-table ref
  kBytes,       // length word, bytes, pad to even
  kComment,     // like kBytes: column word, then run-length text
  kLong,        // 32-bit integer
  kSingle,      // IEEE single
  kDouble,      // IEEE double
  kCurrency,    // 64-bit currency
  kSignature,   // length word, then a procedure signature block
  kDefFn,       // DEF FN signature: name ref, flags, count, records
  kInputHead,   // INPUT head: count, flags, and one more word when count > 2
};

enum class PopKind : uint8_t { kFixed, kCountPlus, kAll };
enum class OpKind : uint8_t { kExpression, kStatement, kListItem, kSilent, kLineHeader };
enum VersionMask : uint8_t { kOnly45 = 1, kOnly71 = 2, kBothVersions = 3 };

// The named rules of templates that start with @name.
enum class Rule : uint8_t {
  kNone,
#define X(name) name,
  VERTO_QBSAVE_RULES
#undef X
};

// The tokens of templates, as the control bytes that stand for them.
enum Token : uint8_t {
  kArg1 = 1,        // $1 .. $9: 1 .. 9
  kAllArgs = 10,    // $*
  kRestArgs = 11,   // $R: all but the first
  kInitArgs = 12,   // $A: all but the last
  kInnerArgs = 13,  // $B: all but the first and the last
  kLastArg = 14,    // $Z
  kNameText = 15,   // {n}
  kSuffix = 16,     // {t}
  kParam = 17,      // {p}
  kPositional = 18, // @P
  kAbsentList = 19, // @A
  kCallArgs = 20,   // @callargs
};

// A piece of a template: a token, or (token 0) a run of plain text of the
// template from `begin`.
struct TemplatePiece {
  uint8_t token;
  uint8_t begin;
  uint8_t size;
};

constexpr unsigned kMaxTemplatePieces = 9;

// What a row's handling comes down to, chosen when the table is built, so
// that the decoder's loop takes the common rows by a short path.
enum class Shape : uint8_t {
  kGeneric,    // the row's rule, or its template through the general renderer
  kVariable,   // an expression of a name and its type suffix: {n}{t}
  kDigits,     // an expression of the parameter's digits: {p}
  kArgs,       // an expression of plain text and the operands $1 .. $9 only
  kArgsText,   // statement text of plain text and operands, without a rule
  kInt,        // @int: an INTEGER literal
  kString,     // @string: a string literal
  kMark,       // @mark: a positional marker
  kIfText,     // @if whose template is plain text and operands
  kPrintText,  // @pi or @pe whose template is plain text and operands
  kAssign,     // @assign: variable = value
};

// The families of the named rules: the decoder hands a row of a rule to
// its family's function. kLoop: the rows the decoder's loop renders itself
// (line headers, templates without a rule, the rules of its short paths).
enum class Family : uint8_t {
  kLoop,
  kSeparators,
  kLiterals,     // and the conversions
  kNames,        // array references, assignments
  kDeclarations, // DIM, CONST, TYPE, REDIM, AS clauses, DEFtype, READ, ERASE
  kBlocks,       // blocks and jumps: IF, ELSE, CASE, NEXT, END and EXIT, ON
  kProcedures,   // signatures, comments, DATA, $INCLUDE
  kPrint,
  kInput,
  kFiles,        // files and devices
  kGraphics,
  kQbx71,        // 7.1 statements whose stored form is not known
};

struct OpcodeRow {
  uint16_t opcode;
  uint8_t versions;
  Operand operands[4];
  uint8_t operandCount;
  bool wordsOnly;      // every operand is one word (w, v, k, i)
  uint8_t nameField;   // the first name field, or 255
  uint8_t countField;  // the count field, or 255
  PopKind popKind;
  uint8_t pops;  // the fixed count, or what is added to the count operand
  OpKind kind;
  Rule rule;
  // The template, or the rule's argument when `rule` is set, with each
  // token as one control byte (see Token).
  std::string_view text;
  // `text` cut into pieces when the table is built.
  TemplatePiece pieces[kMaxTemplatePieces];
  uint8_t pieceCount;
  // The template is plain text and $1 .. $9, whose operands stand in order, $1 to $pops, each once: the
  // pieces then alternate text, $1, text, $2, ..., text (a text may be
  // empty), and `constSize` is the size of the texts together.
  bool ordered;
  uint8_t constSize;
  Shape shape;
  Family family;
};

// The short paths of the decoder's loop, by opcode: what a row needs when it
// takes one (0 when it takes none), with the number of its word operands in
// the high four bits.
enum FastKind : uint8_t {
  kSlowPath = 0,
  kFastVariable,  // kVariable with its name in its one word
  kFastDigits,    // kDigits
  kFastArgs,      // kArgs
  kFastInt,       // kInt with its value in the first word
  kFastMark,      // kMark
  kFastText,      // kArgsText, kIfText, kPrintText
  kFastAssign,    // kAssign with its name in its one word
  kFastLine,      // a line header of the indent alone (0000)
  kFastColon,     // a separator without a column (0006)
  kFastBytes,     // @string, or the ' comment (0097): its bytes after their length word (the row's
                  // rule tells which)
  kFastRow,       // a template without a rule of other shapes, its operands all words and its stack use
                  // fixed or counted: rendered by the template's pieces
  kFastNext,      // @next: one more item of a NEXT list
  kFastCall,      // {n} $*, the implicit CALL, as kFastRow renders it
  kFastStore,     // {n}{t}($R) = $1, an array element assigned, as kFastRow renders it
  kFastList,      // a keyword and a positional list (@P or @A), as kFastRow renders it
  kFastKindCount,
};
// The kinds fit the low four bits.
static_assert(kFastKindCount <= 16);

// Every row of the table, in the order of opcodes.tsv.
std::span<const OpcodeRow> OpcodeRows();

// The row for an opcode (low 10 bits) in a version (kOnly45 or kOnly71), or
// nullptr when the table has none.
const OpcodeRow* FindOpcode(uint16_t opcode, VersionMask version);

// The rows of a version by opcode (low 10 bits): 1024 entries, nullptr
// where the table has none. The decoder's loop indexes it directly.
const OpcodeRow* const* OpcodeLookup(VersionMask version);

// The FastKind bytes of a version by opcode (low 10 bits): 1024 entries.
const uint8_t* FastKinds(VersionMask version);

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_OPCODE_TABLE_H_
