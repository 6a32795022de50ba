// Procedure signatures of DECLARE, SUB, FUNCTION and DEF FN:
//   ref:u16 flags:u16 count:u16, count records, then the ALIAS bytes;
//   a record is name ref, mode, type (and one more word in 7.x).
#include "qbsave/literals.h"
#include "qbsave/renderer_state.h"
#include "qbsave/type_names.h"

namespace verto::qbsave {
namespace {

// Rebuilds the source text of a procedure heading from its stored block. Signature handles
// DECLARE, SUB and FUNCTION, and DefFn handles DEF FN; both walk the block with a ByteCursor, turn
// name references into text through Name, and pick parts by flag and mode bits. For a definition,
// Signature also leaves its keyword in procedureKind_, which the END and EXIT rules read later, so
// the heading has to be rendered before them.
constexpr uint16_t kSubFlag = 0x0100;
constexpr uint16_t kFunctionFlag = 0x0200;
constexpr uint16_t kNameSuffixFlag = 0x0080;
constexpr uint16_t kCdeclFlag = 0x8000;
constexpr uint16_t kModeSuffix = 0x0200;
constexpr uint16_t kModeArray = 0x0400;
constexpr uint16_t kModeSeg = 0x0800;
constexpr uint16_t kModeByval = 0x1000;
constexpr uint16_t kModeAs = 0x2000;
constexpr uint16_t kNoList = 0xFFFF;

}  // namespace

// A type word is either a built-in code or a reference to a user type's name; the built-in table
// is asked first, and only a miss is looked up as a name.
std::string_view Renderer::ParamTypeName(uint16_t type) {
  const char* builtIn = BuiltInTypeName(type, qbx71_);
  return builtIn != nullptr ? std::string_view(builtIn) : Name(type);
}

std::string Renderer::Signature(std::string_view head, std::string_view block, bool definition) {
  ByteCursor in(block, 0, block.size());
  uint16_t ref = 0, flags = 0, count = 0;
  if (!in.Word(ref) || !in.Word(flags) || !in.Word(count)) {
    Problem("the signature at offset " + HexWord(OpOffset()) + " is shorter than its head");
    return std::string(head);
  }
  std::string kind = (flags & kSubFlag) ? "SUB" : (flags & kFunctionFlag) ? "FUNCTION" : "";
  std::string out;
  if (definition) {
    kind = std::string(head);
    procedureKind_ = kind;
    out = kind + " ";
  } else {
    if (kind.empty()) Problem("the DECLARE at offset " + HexWord(OpOffset()) + " is neither SUB nor FUNCTION");
    out = "DECLARE " + kind + " ";
  }
  out += Name(ref);
  if (flags & kNameSuffixFlag) out += Suffix(flags & 0x7);
  if (flags & kCdeclFlag) out += " CDECL";
  std::string params;
  size_t records = count == kNoList ? 0 : count;
  for (size_t i = 0; i < records; ++i) {
    uint16_t name = 0, mode = 0, type = 0, extra = 0;
    // The extra word of 7.x is not used, but it must be consumed or the next record would start
    // two bytes early.
    if (!in.Word(name) || !in.Word(mode) || !in.Word(type) || (qbx71_ && !in.Word(extra))) {
      Problem("the signature at offset " + HexWord(OpOffset()) + " ends inside its parameter records");
      return out;
    }
    if (i > 0) params += ", ";
    if (mode & kModeByval) params += "BYVAL ";
    if (mode & kModeSeg) params += "SEG ";
    params += Name(name);
    if (mode & kModeSuffix) params += Suffix(type);
    if (mode & kModeArray) params += "()";
    if (mode & kModeAs) {
      params += " AS ";
      params += ParamTypeName(type);
    }
  }
  // Bits 10 to 14 hold the ALIAS length: flags 0x1500 is a SUB (0x0100) with 0x1400 >> 10 = 5
  // alias bytes.
  size_t aliasLength = (flags >> 10) & 0x1F;
  if (aliasLength > 0) {
    std::string_view alias;
    if (!in.Take(aliasLength, alias)) {
      Problem("the ALIAS of the signature at offset " + HexWord(OpOffset()) + " runs past its block");
      return out;
    }
    CheckBytes(alias);
    out += " ALIAS \"" + std::string(alias) + "\"";
  }
  // A count of 0xFFFF prints no parentheses. A count of 0 prints "()" after a DECLARE but nothing
  // after a SUB or FUNCTION line.
  if (count != kNoList && (count > 0 || !definition)) out += " (" + params + ")";
  if (definition && (section_.procedureFlags & 0x80)) out += " STATIC";
  return out;
}

std::string Renderer::DefFn(std::string_view block) {
  ByteCursor in(block, 0, block.size());
  uint16_t ref = 0, flags = 0, count = 0;
  in.Word(ref);
  in.Word(flags);
  in.Word(count);
  std::string out = "DEF " + std::string(Name(ref));
  if (flags & kNameSuffixFlag) out += Suffix(flags & 0xF);
  size_t records = count == kNoList ? 0 : count;
  std::string params;
  for (size_t i = 0; i < records; ++i) {
    uint16_t name = 0, mode = 0, type = 0, extra = 0;
    in.Word(name);
    in.Word(mode);
    in.Word(type);
    if (qbx71_) in.Word(extra);
    if (i > 0) params += ", ";
    params += Name(name);
    if (mode & kModeSuffix) params += Suffix(type);
    if (mode & kModeAs) {
      params += " AS ";
      params += ParamTypeName(type);
    }
  }
  // Here a count of 0 and the no-list mark 0xFFFF give the same text, a name without parentheses.
  if (records > 0) out += " (" + params + ")";
  return out;
}

}  // namespace verto::qbsave
