// The opcodes' renderings: plain templates, and the named rules that carry
// statement state (lists, PRINT and INPUT parts, AS clauses, signatures).
#include <cstring>

#include "qbsave/literals.h"
#include "qbsave/renderer_state.h"
#include "qbsave/type_names.h"

namespace verto::qbsave {
namespace {

// The head word of a list rule's argument (`READ $1` gives `READ`) and the
// item template after it.
std::pair<std::string_view, std::string_view> SplitHead(std::string_view text) {
  if (text.empty() || text[0] == '$') return {"", text};
  size_t space = text.find(' ');
  if (space == std::string_view::npos) return {text, ""};
  return {text.substr(0, space), text.substr(space + 1)};
}

const char* OpenMode(unsigned mode) {
  switch (mode) {
    case 0x01: return "INPUT";
    case 0x02: return "OUTPUT";
    case 0x04: return "RANDOM";
    case 0x08: return "APPEND";
    case 0x20: return "BINARY";
    default: return nullptr;
  }
}

// The i-th popped operand, or an empty one when the statement popped fewer
// (a statement that pops the whole stack may find it empty).
const Frag& Arg(const std::vector<Frag>& args, size_t i) {
  static const Frag kEmpty;
  return i < args.size() ? args[i] : kEmpty;
}

}  // namespace

void Renderer::ListItem(ListKind kind, std::string_view head, const std::string& item) {
  if (list_ != kind) {
    list_ = kind;
    listItems_ = 0;
    std::string start(head);
    if (!start.empty()) start += ' ';
    Append(start);
  }
  if (listItems_ > 0) {
    line_->text += ", ";
  } else {
    line_->text += listSeparatorFirst_;
  }
  ++listItems_;
  Append(item);
}

bool Renderer::TakeAsClause(Frag& as) {
  if (!stack_.empty() && stack_.back().kind == FragKind::kAsClause) {
    as = std::move(stack_.back());
    stack_.pop_back();
    return true;
  }
  return false;
}

std::string Renderer::AsText(const Frag& as, size_t at) {
  if (as.column > 255) {
    Problem("the AS column " + std::to_string(as.column) + " at offset " + HexWord(opOffset_) +
            " is past a line's 255 characters");
    return " " + as.text;
  }
  std::string pad(as.column > at ? as.column - at : 1, ' ');
  return pad + as.text;
}

std::string Renderer::Bounds(const std::vector<Frag>& args) const {
  std::string out;
  for (size_t i = 0; i < args.size(); i += 2) {
    if (i > 0) out += ", ";
    if (i + 1 >= args.size()) {
      out += args[i].text;
    } else if (args[i].kind == FragKind::kNoLower) {
      out += args[i + 1].text;
    } else {
      out += args[i].text + " TO " + args[i + 1].text;
    }
  }
  return out;
}

// A declaration item: the name (and bounds), then its AS clause padded to
// the clause's column.
void Renderer::DeclarationItem(std::string text, std::vector<Frag>& args) {
  Frag as;
  bool hasAs = false;
  std::vector<Frag> bounds;
  for (Frag& a : args) {
    if (a.kind == FragKind::kAsClause) {
      as = std::move(a);
      hasAs = true;
    } else {
      bounds.push_back(std::move(a));
    }
  }
  if (!hasAs) hasAs = TakeAsClause(as);
  text += "(" + Bounds(bounds) + ")";
  ListKind kind = list_ == ListKind::kNone ? ListKind::kDeclare : list_;
  size_t at = line_->text.size() + (listItems_ > 0 ? 2 : listSeparatorFirst_.size()) + text.size();
  if (hasAs) text += AsText(as, at);
  ListItem(kind, "", text);
}

std::string Renderer::PrintItem(const std::string& text) {
  std::string out;
  if (!printStarted_) out = "PRINT ";
  printStarted_ = true;
  return out + text;
}

void Renderer::Apply(const OpcodeRow& row, std::vector<Frag>& args, const Operands& ops, ByteCursor& in) {
  const std::string_view text = row.text;
  switch (row.rule) {
    case Rule::kNone: {
      std::string rendered = Render(text, args, ops);
      if (row.kind == OpKind::kExpression) {
        Push(Frag{FragKind::kExpr, std::move(rendered), 0, {}, {}});
      } else if (row.kind == OpKind::kStatement || row.kind == OpKind::kListItem) {
        Append(rendered);
      }
      return;
    }
    // Separators and line structure.
    case Rule::kColon:
      EndStatement(opOffset_);
      if (ops.valueCount > 0) {
        line_->text += ':';
        PadTo(ops.values[0]);
      } else {
        line_->text += ": ";
      }
      verbatimEnd_ = false;
      return;
    case Rule::kLine:
    case Rule::kIncline:
    case Rule::kLabel:
    case Rule::kEnd:
      return;
    case Rule::kRaw:
      Append(" ");
      line_->text.pop_back();
      AppendVerbatim(ops.bytes.size() >= 2 ? ops.bytes.substr(2) : std::string_view());
      return;

    // Literals.
    case Rule::kInt:
      Push(Frag{FragKind::kExpr, std::to_string(ops.values[0]), 0, {}, {}});
      return;
    case Rule::kLong:
      Push(Frag{FragKind::kExpr, LongLiteral(static_cast<int32_t>(ops.long32)), 0, {}, {}});
      return;
    case Rule::kHex:
      Push(Frag{FragKind::kExpr, HexLiteral(ops.values[0]), 0, {}, {}});
      return;
    case Rule::kHexl:
      Push(Frag{FragKind::kExpr, HexLongLiteral(ops.long32), 0, {}, {}});
      return;
    case Rule::kOct:
      Push(Frag{FragKind::kExpr, OctalLiteral(ops.values[0]), 0, {}, {}});
      return;
    case Rule::kOctl:
      Push(Frag{FragKind::kExpr, OctalLongLiteral(ops.long32), 0, {}, {}});
      return;
    case Rule::kSingle: {
      float f;
      std::memcpy(&f, &ops.long32, sizeof f);
      Push(Frag{FragKind::kExpr, SingleLiteral(f), 0, {}, {}});
      return;
    }
    case Rule::kDouble: {
      double d;
      std::memcpy(&d, &ops.long64, sizeof d);
      Push(Frag{FragKind::kExpr, DoubleLiteral(d), 0, {}, {}});
      return;
    }
    case Rule::kCur:
      Push(Frag{FragKind::kExpr, CurrencyLiteral(static_cast<int64_t>(ops.long64)), 0, {}, {}});
      return;
    case Rule::kString:
      Push(Frag{FragKind::kExpr, "\"" + std::string(ops.bytes) + "\"", 0, {}, {}});
      return;
    case Rule::kAbsent:
      Push(Frag{FragKind::kAbsent, "", 0, {}, {}});
      return;
    case Rule::kMark:
      Push(Frag{FragKind::kMark, "", 0, {}, {}});
      return;
    case Rule::kNolb:
      Push(Frag{FragKind::kNoLower, "", 0, {}, {}});
      return;
    case Rule::kConv: {
      static const char* const kNames[] = {nullptr, "CINT", "CLNG", "CSNG", "CDBL", "CCUR"};
      unsigned p = param_;
      const char* name = p >= 1 && p <= (qbx71_ ? 5u : 4u) ? kNames[p] : nullptr;
      if (name == nullptr) Problem("the conversion parameter " + std::to_string(p) + " at offset " + HexWord(opOffset_) + " is unknown");
      Push(Frag{FragKind::kExpr, std::string(name ? name : "?") + "(" + Arg(args, 0).text + ")", 0, {}, {}});
      return;
    }
    case Rule::kCarg:
      Push(Frag{FragKind::kTagged, Arg(args, 0).text, static_cast<unsigned>(text[0] - '0'), {}, {}});
      return;

    // Names.
    case Rule::kAref: {
      Frag f;
      f.kind = FragKind::kArray;
      f.name = Name(ops.name) + Suffix(param_);
      f.text = f.name;
      if ((ops.rawCount & 0x8000) == 0) {
        f.text += '(';
        bool first = true;
        for (const Frag& a : args) {
          if (a.kind == FragKind::kAsClause) continue;
          if (!first) f.text += ", ";
          f.text += a.text;
          first = false;
        }
        f.text += ')';
      }
      // Only REDIM reads the parts, and only of the reference it takes:
      // nested references keep their text alone.
      for (Frag& a : args) a.parts = {};
      f.parts = std::move(args);
      Push(std::move(f));
      return;
    }
    case Rule::kAssign: {
      std::string item = Name(ops.name) + Suffix(param_) + " = " + Arg(args, 0).text;
      if (list_ == ListKind::kConst) {
        ListItem(ListKind::kConst, "", item);
      } else {
        Append(item);
      }
      return;
    }
    case Rule::kLet:
      Append("LET ");
      return;
    case Rule::kAstype: {
      Frag f;
      f.kind = FragKind::kAsClause;
      if (row.opcode == 0x0015) {
        f.text = "AS " + Name(ops.name);
        f.column = ops.values[1];
      } else if (row.opcode == 0x0016) {
        const char* type = BuiltInTypeName(ops.values[0], qbx71_);
        if (type == nullptr) Problem("the type code " + std::to_string(ops.values[0]) + " at offset " + HexWord(opOffset_) + " is no built-in type");
        f.text = std::string("AS ") + (type ? type : "?");
        f.column = ops.values[1];
      } else {
        f.text = "AS STRING * " + std::to_string(ops.values[1]);
        f.column = ops.values[2];
      }
      if (memberPending_) {
        memberPending_ = false;
        line_->text += AsText(f, line_->text.size());
        return;
      }
      Push(std::move(f));
      return;
    }
    case Rule::kMember: {
      std::string item = Name(ops.name) + Suffix(param_);
      if (row.opcode == 0x017E) item += "(" + Bounds(args) + ")";
      Append(item);
      memberPending_ = true;
      return;
    }
    case Rule::kShared:
      shared_ = true;
      return;
    case Rule::kList: {
      std::string head(Render(text, args, ops));
      if (shared_) head += " SHARED";
      list_ = row.opcode == 0x0023 ? ListKind::kConst : row.opcode == 0x0085 ? ListKind::kField : ListKind::kDeclare;
      listItems_ = 0;
      listSeparatorFirst_ = row.opcode == 0x0085 ? ", " : "";
      Append(row.opcode == 0x0085 ? head : head + " ");
      return;
    }
    case Rule::kCommon: {
      std::string head = "COMMON ";
      if (shared_) head += "SHARED ";
      if (ops.values[1] != 0xFFFF) head += "/" + Name(ops.values[1]) + "/ ";
      list_ = ListKind::kDeclare;
      listItems_ = 0;
      Append(head);
      return;
    }
    case Rule::kDecl: {
      std::string item = Name(ops.name) + Suffix(param_);
      if (row.opcode == 0x000D) {
        Frag as;
        bool hasAs = false;
        for (Frag& a : args) {
          if (a.kind == FragKind::kAsClause) {
            as = std::move(a);
            hasAs = true;
          }
        }
        size_t at = line_->text.size() + (listItems_ > 0 ? 2 : listSeparatorFirst_.size()) + item.size();
        if (hasAs) item += AsText(as, at);
        ListItem(list_ == ListKind::kNone ? ListKind::kDeclare : list_, "", item);
      } else {
        DeclarationItem(item, args);
      }
      return;
    }
    case Rule::kRedim: {
      if (args.empty()) args.emplace_back();
      Frag& array = args[0];
      std::string head = "REDIM ";
      if (!text.empty()) head += std::string(text) + " ";
      if (shared_) head += "SHARED ";
      std::vector<Frag> parts = std::move(array.parts);
      std::string item = array.kind == FragKind::kArray ? array.name : array.text;
      Frag as;
      bool hasAs = false;
      std::vector<Frag> bounds;
      for (Frag& p : parts) {
        if (p.kind == FragKind::kAsClause) {
          as = std::move(p);
          hasAs = true;
        } else {
          bounds.push_back(std::move(p));
        }
      }
      if (!hasAs) hasAs = TakeAsClause(as);
      if (array.kind == FragKind::kArray) item += "(" + Bounds(bounds) + ")";
      if (list_ != ListKind::kRedim) {
        list_ = ListKind::kRedim;
        listItems_ = 0;
        Append(head);
      }
      if (listItems_++ > 0) line_->text += ", ";
      if (hasAs) item += AsText(as, line_->text.size() + item.size());
      Append(item);
      return;
    }
    case Rule::kCase: {
      ListItem(ListKind::kCase, "CASE", Render(text, args, ops));
      return;
    }
    case Rule::kNext:
      ListItem(ListKind::kNext, "NEXT", Arg(args, 0).text);
      return;
    case Rule::kErase:
      ListItem(ListKind::kErase, "ERASE", Arg(args, 0).text);
      return;
    case Rule::kItem: {
      auto [head, item] = SplitHead(text);
      ListItem(head.empty() ? (list_ == ListKind::kNone ? ListKind::kRead : list_) : ListKind::kRead, head,
               Render(item, args, ops));
      return;
    }

    // Blocks and jumps.
    case Rule::kIf:
      Append(Render(text, args, ops) + " ");
      ResetStatement();
      return;
    case Rule::kElse: {
      std::string word = "ELSE";
      if (!text.empty()) word += " " + Render(text, args, ops);
      if (LineIsEmpty()) {
        Append(word);
      } else {
        while (!line_->text.empty() && line_->text.back() == ' ') line_->text.pop_back();
        Append(" " + word + " ");
        ResetStatement();
      }
      return;
    }
    case Rule::kEndproc:
    case Rule::kExitproc: {
      std::string kind = procedureKind_;
      if (section_.module) {
        kind = "DEF";
      } else if (kind.empty()) {
        Problem("END or EXIT at offset " + HexWord(opOffset_) + " comes before its SUB or FUNCTION line");
      }
      Append((row.rule == Rule::kEndproc ? "END " : "EXIT ") + kind);
      return;
    }
    case Rule::kOnerror: {
      std::string head(text);
      if (ops.name == 0xFFFF) {
        Append(head + " GOTO 0");
      } else if (ops.name == 0xFFFE) {
        Append(head + " RESUME NEXT");
      } else {
        Append(head + " GOTO " + Name(ops.name));
      }
      return;
    }
    case Rule::kResume:
      Append(ops.name == 0xFFFF ? std::string("RESUME 0") : "RESUME " + Name(ops.name));
      return;
    case Rule::kOnjump: {
      std::string out = "ON " + Arg(args, 0).text + " " + std::string(text) + " ";
      for (unsigned i = 0; i < ops.count / 2u; ++i) {
        uint16_t ref = 0;
        if (!in.Word(ref)) {
          Problem("the label list of ON at offset " + HexWord(opOffset_) + " runs past the stream's end");
          return;
        }
        if (i > 0) out += ", ";
        out += Name(ref);
      }
      Append(out);
      return;
    }

    // Procedures.
    case Rule::kSig:
      Append(Signature(text, ops.bytes, row.opcode != 0x0044));
      return;
    case Rule::kDeffn:
      Append(DefFn(ops.bytes));
      return;
    case Rule::kDeftype: {
      uint32_t mask = ops.values[1] | (uint32_t{ops.values[2]} << 16);
      std::string statement = DefTypeStatement(mask, qbx71_);
      if (statement.empty()) Problem("the DEFtype record at offset " + HexWord(opOffset_) + " has no known type");
      line_->defTypes.push_back(mask);
      Append(statement);
      return;
    }

    // Comments, DATA, metacommands.
    case Rule::kComment: {
      if (row.opcode == 0x00E3) {
        Append("REM");
        AppendVerbatim(ExpandRunLength(ops.bytes));
        return;
      }
      if (ops.bytes.size() < 2) {
        Problem("the comment at offset " + HexWord(opOffset_) + " has no column word");
        return;
      }
      unsigned column = static_cast<uint8_t>(ops.bytes[0]) | (static_cast<uint8_t>(ops.bytes[1]) << 8);
      std::string body = ExpandRunLength(ops.bytes.substr(2));
      if (body.find('\0') != std::string::npos) {
        Problem("the comment at offset " + HexWord(opOffset_) + " holds a NUL byte");
      }
      if (LineIsEmpty() && column <= 255) {
        line_->text.assign(column, ' ');
      } else {
        PadTo(column);
      }
      AppendVerbatim("'" + body);
      return;
    }
    case Rule::kInclude:
      AppendVerbatim("$INCLUDE: '" + std::string(ops.bytes));
      return;
    case Rule::kData: {
      std::string_view body = ops.bytes.size() >= 2 ? ops.bytes.substr(2) : std::string_view();
      if (!body.empty() && body.back() == '\0') body.remove_suffix(1);
      Append("DATA");
      AppendVerbatim(body);
      return;
    }

    // PRINT family.
    case Rule::kPi:
      Append(PrintItem(Render(text, args, ops)));
      return;
    case Rule::kPe:
      Append(PrintItem(Render(text, args, ops)));
      return;
    case Rule::kPhead:
      Append(std::string(text) + " ");
      printStarted_ = true;
      return;
    case Rule::kPrintfile:
      Append(PrintItem(Arg(args, 0).text + ", "));
      return;
    case Rule::kUsing:
      Append(PrintItem("USING " + Arg(args, 0).text + "; "));
      return;

    // INPUT family.
    case Rule::kInputfile:
      inputFile_ = Arg(args, 0).text;
      return;
    case Rule::kInputhead:
      inputHead_ = true;
      inputFlags_ = ops.inputWords[1];
      if (!args.empty()) inputPrompt_ = Arg(args, args.size() - 1).text;
      return;
    case Rule::kInputitem:
      inputItems_.push_back(Arg(args, 0).text);
      return;
    case Rule::kInput: {
      std::string out = "INPUT ";
      if (inputFlags_ & 0x2) out = "INPUT; ";
      if (!inputFile_.empty()) out += inputFile_ + ", ";
      if (inputFlags_ & 0x4) out += inputPrompt_ + ((inputFlags_ & 0x1) ? ", " : "; ");
      for (size_t i = 0; i < inputItems_.size(); ++i) {
        if (i > 0) out += ", ";
        out += inputItems_[i];
      }
      Append(out);
      return;
    }
    case Rule::kLineinput: {
      uint16_t flags = ops.values[0];
      std::string out = (flags & 0x2) ? "LINE INPUT; " : "LINE INPUT ";
      if (!inputFile_.empty()) out += inputFile_ + ", ";
      size_t var = args.empty() ? 0 : args.size() - 1;
      if ((flags & 0x4) && args.size() >= 2) out += Arg(args, 0).text + ((flags & 0x1) ? ", " : "; ");
      if (!args.empty()) out += Arg(args, var).text;
      Append(out);
      return;
    }

    // Files and devices.
    case Rule::kOpen: {
      uint16_t flags = ops.values[0];
      const char* mode = OpenMode(flags & 0xFF);
      std::string out = "OPEN " + Arg(args, 0).text;
      if (mode != nullptr) out += std::string(" FOR ") + mode;
      static const char* const kAccess[] = {"", " ACCESS READ", " ACCESS WRITE", " ACCESS READ WRITE"};
      out += kAccess[(flags >> 8) & 3];
      static const char* const kLock[] = {"", " LOCK READ WRITE", " LOCK WRITE", " LOCK READ", " SHARED"};
      unsigned lock = (flags >> 12) & 7;
      if (lock <= 4) {
        out += kLock[lock];
      } else {
        Problem("the OPEN lock bits at offset " + HexWord(opOffset_) + " are unknown");
      }
      if (mode == nullptr) Problem("the OPEN mode " + HexWord(flags) + " at offset " + HexWord(opOffset_) + " is unknown");
      out += " AS " + Arg(args, 1).text;
      if (args.size() > 2) out += " LEN = " + Arg(args, 2).text;
      Append(out);
      return;
    }
    case Rule::kLock: {
      std::string out = std::string(text) + " " + (args.empty() ? std::string() : Arg(args, 0).text);
      if (args.size() == 2) out += (ops.values[0] & 0x4000) ? ", TO " + Arg(args, 1).text : ", " + Arg(args, 1).text;
      if (args.size() >= 3) out += ", " + Arg(args, 1).text + " TO " + Arg(args, 2).text;
      Append(out);
      return;
    }
    case Rule::kKeysw: {
      static const char* const kWords[] = {"KEY ON", "KEY OFF", "KEY LIST"};
      unsigned v = ops.values[0];
      if (v > 2) Problem("the KEY switch " + std::to_string(v) + " at offset " + HexWord(opOffset_) + " is unknown");
      Append(v <= 2 ? kWords[v] : "KEY ?");
      return;
    }

    // Graphics.
    case Rule::kLine0:
    case Rule::kLine1:
    case Rule::kLine2:
    case Rule::kLine3: {
      size_t extras = row.rule == Rule::kLine0 ? 0 : row.rule == Rule::kLine3 ? 2 : 1;
      size_t points = args.size() >= extras ? args.size() - extras : 0;
      std::string out = "LINE ";
      for (size_t i = 0; i < points; ++i) out += args[i].text;
      std::string colour = row.rule == Rule::kLine1 || row.rule == Rule::kLine3 ? Arg(args, points).text : "";
      std::string style = row.rule == Rule::kLine2 || row.rule == Rule::kLine3 ? Arg(args, args.size() - 1).text : "";
      unsigned box = ops.values[0];
      std::string boxWord = box == 1 ? "B" : box == 2 ? "BF" : "";
      std::vector<std::string> tail = {colour, boxWord, style};
      while (!tail.empty() && tail.back().empty()) tail.pop_back();
      for (const std::string& t : tail) out += ", " + t;
      Append(out);
      return;
    }
    case Rule::kCircle: {
      std::vector<std::string> positions;
      size_t i = 0;
      for (; i < args.size() && args[i].kind != FragKind::kTagged; ++i) {
        positions.push_back(args[i].text);
      }
      // Without a colour opcode there is no colour position.
      if (text.empty() && positions.size() == 2) positions.push_back("");
      for (; i < args.size(); ++i) {
        unsigned at = args[i].kind == FragKind::kTagged ? args[i].column - 1 : static_cast<unsigned>(positions.size());
        if (positions.size() <= at) positions.resize(at + 1);
        positions[at] = args[i].text;
      }
      while (!positions.empty() && positions.back().empty()) positions.pop_back();
      std::string out = "CIRCLE ";
      for (size_t p = 0; p < positions.size(); ++p) {
        if (p > 0) out += ", ";
        out += positions[p];
      }
      Append(out);
      return;
    }
    case Rule::kGput: {
      static const char* const kMethods[] = {"OR", "AND", "PRESET", "PSET", "XOR"};
      std::string out = "PUT " + Arg(args, 0).text + ", " + Arg(args, 1).text;
      uint16_t method = ops.values[0];
      if (method < 5) {
        out += std::string(", ") + kMethods[method];
      } else if (method != 0xFFFF) {
        Problem("the PUT method " + HexWord(method) + " at offset " + HexWord(opOffset_) + " is unknown");
      }
      Append(out);
      return;
    }
    case Rule::kView: {
      std::string out(text);
      size_t i = 0;
      out += ' ';
      for (; i < args.size() && i < 2; ++i) out += args[i].text;
      std::vector<Frag> rest(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      std::string tail = Positional(rest, false);
      if (!tail.empty()) out += ", " + tail;
      Append(out);
      return;
    }

    // 7.1 statements whose parameter selects the word.
    case Rule::kEvent:
      Append(param_ == 0 ? "EVENT OFF" : "EVENT ON");
      return;
    case Rule::kMove: {
      static const char* const kWords[] = {"MOVEFIRST", "MOVELAST", "MOVENEXT", "MOVEPREVIOUS"};
      unsigned v = ops.values[0];
      if (v > 3) Problem("the MOVE form " + std::to_string(v) + " at offset " + HexWord(opOffset_) + " is unknown");
      Append(std::string(v <= 3 ? kWords[v] : "MOVE?") + " " + Arg(args, 0).text);
      return;
    }
    case Rule::kSeek: {
      static const char* const kWords[] = {"SEEKEQ", "SEEKGE", "SEEKGT"};
      unsigned v = ops.values[0];
      if (v > 2) Problem("the SEEK form " + std::to_string(v) + " at offset " + HexWord(opOffset_) + " is unknown");
      std::string out = std::string(v <= 2 ? kWords[v] : "SEEK?") + " ";
      for (size_t i = 0; i < args.size(); ++i) out += (i > 0 ? ", " : "") + args[i].text;
      Append(out);
      return;
    }
  }
}

}  // namespace verto::qbsave
