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
  // A template that opens with a byte below 0x20 has no head word. Without this test its first
  // space would cut the item template in two.
  if (text.empty() || static_cast<unsigned char>(text[0]) < 0x20) return {"", text};
  size_t space = text.find(' ');
  if (space == std::string_view::npos) return {text, ""};
  return {text.substr(0, space), text.substr(space + 1)};
}

// The modes are matched as whole values, not tested bit by bit, so a mix such as 0x03 gives null.
// The OPEN rule then leaves out the FOR part and reports a problem.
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

// The largest column that AS clauses and comments on an empty line are padded to; it keeps a bad
// column word from producing a huge run of blanks.
constexpr unsigned kMaxColumn = 255;

}  // namespace

void Renderer::ListItem(ListKind kind, std::string_view head, std::string_view item) {
  if (statement_.list != kind) {
    statement_.list = kind;
    statement_.listItems = 0;
    if (!head.empty()) {
      Append(head);
      text_ += ' ';
    }
  }
  // listFirstComma is set for FIELD, whose first item already needs a comma because the file
  // number stands before it.
  if (statement_.listItems > 0 || statement_.listFirstComma) {
    text_ += ", ";
  }
  ++statement_.listItems;
  Append(item);
}

// Takes an AS clause only if it is on top of the stack. Otherwise the stack and the caller's
// fragment stay as they were, so the result must be tested before the fragment is used.
bool Renderer::TakeAsClause(Frag& as) {
  if (!stack_.empty() && stack_.back().kind == FragKind::kAsClause) {
    as = stack_.back();
    stack_.pop_back();
    return true;
  }
  return false;
}

// Gives the clause with the blanks that bring it to its stored column, where `at` is the length of
// the line before it. Column 20 with `at` 12 gives 8 blanks; with `at` 20 or more a single blank
// still separates the clause from the name.
std::string Renderer::AsText(const Frag& as, size_t at) {
  if (as.column > kMaxColumn) {
    Problem("the AS column " + std::to_string(as.column) + " at offset " + HexWord(OpOffset()) +
            " is past a line's 255 characters");
    return " " + std::string(View(as.text));
  }
  std::string pad(as.column > at ? as.column - at : 1, ' ');
  return pad + std::string(View(as.text));
}

// Operands come in pairs of lower and upper bound, and a kNoLower marker stands in for a lower
// bound that was not written. The operands marker, 10, 1, 5 give "10, 1 TO 5". With an odd count
// the last operand is printed alone.
std::string Renderer::Bounds(const Frag* args, size_t n) const {
  std::string out;
  for (size_t i = 0; i < n; i += 2) {
    if (i > 0) out += ", ";
    if (i + 1 >= n) {
      out += View(args[i].text);
    } else if (args[i].kind == FragKind::kNoLower) {
      out += View(args[i + 1].text);
    } else {
      out += View(args[i].text);
      out += " TO ";
      out += View(args[i + 1].text);
    }
  }
  return out;
}

// Separates the AS clause from the bounds first, because a clause left among them would shift the
// pairing in Bounds. hasAs is only ever set to true here, so callers must start it as false.
std::string Renderer::BoundsAndAs(const Frag* parts, size_t n, Frag& as, bool& hasAs) const {
  std::vector<Frag> bounds;
  for (size_t i = 0; i < n; ++i) {
    if (parts[i].kind == FragKind::kAsClause) {
      as = parts[i];
      hasAs = true;
    } else {
      bounds.push_back(parts[i]);
    }
  }
  return Bounds(bounds.data(), bounds.size());
}

// A declaration item: the name (and bounds), then its AS clause padded to
// the clause's column.
void Renderer::DeclarationItem(std::string text, bool array) {
  Frag as;
  bool hasAs = false;
  const std::string bounds = BoundsAndAs(args_.data(), args_.size(), as, hasAs);
  if (array) text += "(" + bounds + ")";
  // The kind of the open list is kept, so ListItem does not take this item for the start of a new
  // list and drop the comma.
  ListKind kind = statement_.list == ListKind::kNone ? ListKind::kDeclare : statement_.list;
  // Works out where the item will end before ListItem writes it, counting 2 for the ", " that
  // ListItem will add. After "DIM " an item "A" ends at 4 + 0 + 1 = 5, so a clause at column 10
  // gets 5 blanks. The comma test must stay the same as the one in ListItem.
  size_t at = text_.size() + (statement_.listItems > 0 || statement_.listFirstComma ? 2 : 0) + text.size();
  if (hasAs) text += AsText(as, at);
  ListItem(kind, "", text);
}

void Renderer::PrintItem(std::string_view text) {
  StartPrint();
  Append(text);
}

// Renders at the end of the pool and returns the new stretch as an offset and a size, which stay
// valid if the pool's storage moves as it grows.
Span Renderer::PlainExpression(const OpcodeRow& row, const Operands& ops) {
  const auto begin = static_cast<uint32_t>(pool_.size());
  RenderRow(pool_, row, ops.name);
  return Span{begin, static_cast<uint32_t>(pool_.size() - begin)};
}

void Renderer::StringLiteral(std::string_view bytes) {
  CheckBytes(bytes);
  const auto begin = static_cast<uint32_t>(pool_.size());
  // Two more bytes than the text make room for the quotes: 5 stored bytes take 7 in the pool, and
  // the fragment's size counts them too.
  char* to = pool_.Extend(bytes.size() + 2);
  to[0] = '"';
  CopyBytes(to + 1, bytes.data(), bytes.size());
  to[bytes.size() + 1] = '"';
  Push(Frag{FragKind::kExpr, 0, {begin, static_cast<uint32_t>(bytes.size() + 2)}});
}

// The stored bytes are a column word and then the text, which may be run-length coded. The
// apostrophe goes to the column, and the text is either copied as it is or expanded and then
// checked.
void Renderer::Comment(std::string_view bytes) {
  if (bytes.size() < 2) {
    Problem("the comment at offset " + HexWord(OpOffset()) + " has no column word");
    return;
  }
  unsigned column = LoadWord(bytes.data());
  std::string_view stored = bytes.substr(2);
  // One scan for control bytes decides whether the searches for NUL and for the '\r' mark are
  // needed, so ordinary comments skip both.
  const bool controls = MayHoldControlByte(stored);
  if (controls && std::memchr(stored.data(), '\0', stored.size()) != nullptr) {
    Problem("the comment at offset " + HexWord(OpOffset()) + " holds a NUL byte");
  }
  // With nothing else on the line, its content is replaced by exactly `column` blanks. A line that
  // has text, or a column past 255, goes through PadToComment instead.
  if (LineIsEmpty() && column <= kMaxColumn) {
    text_.clear();
    text_.AppendBlanks(column);
  } else {
    PadToComment(column);
  }
  text_ += '\'';
  line_.verbatimEnd = true;
  if (!controls || std::memchr(stored.data(), '\r', stored.size()) == nullptr) {
    // No run-length mark, so the stored text is the comment.
    if (controls) CheckLineEnds(stored);
    text_.append(stored);
    return;
  }
  // The start is noted so that only the expanded comment is checked. Checking must follow the
  // expansion, since the stored form contains '\r' marks that are not part of the text.
  size_t at = text_.size();
  AppendRunLength(text_, stored);
  CheckBytes(std::string_view(text_).substr(at));
}

// Sends a row to the handler of its family, which then switches on the rule. Only the block family
// also gets the stream cursor, because the labels of ON ... GOTO are read straight from the
// stream.
void Renderer::Apply(const OpcodeRow& row, const Operands& ops, ByteCursor& in) {
  switch (row.family) {
    // The loop renders these rows itself (opcode_table.cc checks that each
    // row of a short path's rule has one).
    case Family::kLoop: return;
    case Family::kSeparators: return ApplySeparator(row, ops);
    case Family::kLiterals: return ApplyLiteral(row, ops);
    case Family::kNames: return ApplyName(row, ops);
    case Family::kDeclarations: return ApplyDeclaration(row, ops);
    case Family::kBlocks: return ApplyBlock(row, ops, in);
    case Family::kProcedures: return ApplyProcedure(row, ops);
    case Family::kPrint: return ApplyPrint(row);
    case Family::kInput: return ApplyInput(row, ops);
    case Family::kFiles: return ApplyFile(row, ops);
    case Family::kGraphics: return ApplyGraphics(row, ops);
    case Family::kQbx71: return ApplyQbx71(row, ops);
  }
}

// The separators and the lines QuickBASIC could not parse.
void Renderer::ApplySeparator(const OpcodeRow& row, const Operands& ops) {
  switch (row.rule) {
    case Rule::kColon:
      EndStatement();
      // Right after a label the separator follows the label's blank.
      BeginText();
      // The separator without a column takes the loop's short path.
      text_ += ':';
      PadTo(ops.values[0]);
      // Remembers where the padding ended. The ELSE rule compares this with the line's length to
      // learn whether it comes directly after such a separator.
      line_.paddedColonEnd = text_.size();
      line_.verbatimEnd = false;
      return;
    case Rule::kRaw: {
      // The first two bytes are not part of the line's text; a shorter operand gives an empty body
      // instead of an out-of-range substr.
      std::string_view body = ops.bytes.size() >= 2 ? ops.bytes.substr(2) : std::string_view();
      CheckBytes(body);
      BeginText();
      AppendVerbatim(body);
      return;
    }
    default:
      return;
  }
}

// Literals, markers and conversions.
void Renderer::ApplyLiteral(const OpcodeRow& row, const Operands& ops) {
  switch (row.rule) {
    case Rule::kLong:
      // The cast restores the sign: 0xFFFFFFFF prints as -1. The hex and octal rules pass the same
      // field on unsigned.
      PushText(LongLiteral(static_cast<int32_t>(ops.long32)));
      return;
    case Rule::kHex:
      PushText(HexLiteral(ops.values[0]));
      return;
    case Rule::kHexl:
      PushText(HexLongLiteral(ops.long32));
      return;
    case Rule::kOct:
      PushText(OctalLiteral(ops.values[0]));
      return;
    case Rule::kOctl:
      PushText(OctalLongLiteral(ops.long32));
      return;
    case Rule::kSingle: {
      float f;
      // Copies the bit pattern into the float; an ordinary conversion would turn 0x3F800000 into
      // 1065353216 instead of 1.
      std::memcpy(&f, &ops.long32, sizeof f);
      PushText(SingleLiteral(f));
      return;
    }
    case Rule::kDouble: {
      double d;
      std::memcpy(&d, &ops.long64, sizeof d);
      PushText(DoubleLiteral(d));
      return;
    }
    case Rule::kCur:
      PushText(CurrencyLiteral(static_cast<int64_t>(ops.long64)));
      return;
    case Rule::kAbsent:
      // An empty fragment still takes up a stack position, so the operands after an omitted one
      // keep their places.
      Push(Frag{FragKind::kAbsent, 0, {}});
      return;
    case Rule::kNolb:
      Push(Frag{FragKind::kNoLower, 0, {}});
      return;
    case Rule::kConv: {
      static const char* const kNames[] = {nullptr, "CINT", "CLNG", "CSNG", "CDBL", "CCUR"};
      unsigned p = param_;
      // The parameter is the index into kNames: 1 is CINT, and 5, CCUR, is accepted only for 7.1.
      // Zero and larger values are reported and printed as "?", with the operand kept visible.
      const char* name = p >= 1 && p <= (qbx71_ ? 5u : 4u) ? kNames[p] : nullptr;
      if (name == nullptr) {
        Problem("the conversion parameter " + std::to_string(p) + " at offset " + HexWord(OpOffset()) +
                " is unknown");
      }
      PushText(std::string(name ? name : "?") + "(" + ArgText(0) + ")");
      return;
    }
    default:
      return;
  }
}

// Array references, assignments in a CONST list, LET.
void Renderer::ApplyName(const OpcodeRow& row, const Operands& ops) {
  switch (row.rule) {
    // Besides the finished text, the reference leaves its pieces in arrays_ and partsPool_,
    // because REDIM has to lay the same operands out again as bounds with an AS clause.
    case Rule::kAref: {
      Frag f;
      f.kind = FragKind::kArray;
      f.text.begin = static_cast<uint32_t>(pool_.size());
      pool_ += Name(ops.name);
      pool_ += Suffix(param_);
      ArrayParts parts;
      // Covers the name and its type suffix, so that REDIM can take just this part of the text and
      // drop the subscripts.
      parts.nameSize = static_cast<uint32_t>(pool_.size() - f.text.begin);
      // The top bit of the raw count means the name was written without parentheses. If it is
      // clear and there are no operands, the result is "A()".
      if ((ops.rawCount & 0x8000) == 0) {
        pool_ += '(';
        bool first = true;
        for (const Frag& a : args_) {
          // An AS clause is no subscript, so it is left out of the text; it is still copied into
          // the parts below, where REDIM finds it.
          if (a.kind == FragKind::kAsClause) continue;
          if (!first) pool_ += ", ";
          AppendSpan(pool_, a.text);
          first = false;
        }
        pool_ += ')';
      }
      f.text.size = static_cast<uint32_t>(pool_.size() - f.text.begin);
      // Only REDIM reads the parts, and only of the reference it takes.
      parts.parts = Span{static_cast<uint32_t>(partsPool_.size()), static_cast<uint32_t>(args_.size())};
      partsPool_.insert(partsPool_.end(), args_.begin(), args_.end());
      // For an array fragment, column holds the index of its entry in arrays_, not a text column.
      f.column = static_cast<uint32_t>(arrays_.size());
      arrays_.push_back(parts);
      Push(f);
      return;
    }
    case Rule::kAssign: {  // in a CONST list: the loop writes the others
      std::string item(Name(ops.name));
      item += Suffix(param_);
      item += " = ";
      item += View(Arg(0).text);
      ListItem(ListKind::kConst, "", item);
      return;
    }
    case Rule::kLet:
      Append("LET ");
      return;
    default:
      return;
  }
}

// Declarations and their lists: DIM, CONST, COMMON, TYPE members, REDIM,
// AS clauses, DEFtype, READ, ERASE.
void Renderer::ApplyDeclaration(const OpcodeRow& row, const Operands& ops) {
  const std::string_view text = row.text;
  switch (row.rule) {
    case Rule::kAstype: {
      std::string clause;
      uint32_t column = 0;
      // By the operands: a user type's name and the column (0015), a
      // built-in type's code and the column (0016), or a word, the length
      // and the column (017C, STRING * n).
      if (row.nameField != 255) {
        clause = "AS " + std::string(Name(ops.name));
        column = ops.values[1];
      } else if (row.operandCount == 2) {
        const char* type = BuiltInTypeName(ops.values[0], qbx71_);
        if (type == nullptr) {
          Problem("the type code " + std::to_string(ops.values[0]) + " at offset " + HexWord(OpOffset()) +
                  " is no built-in type");
        }
        clause = std::string("AS ") + (type ? type : "?");
        column = ops.values[1];
      } else {
        clause = "AS STRING * " + std::to_string(ops.values[1]);
        column = ops.values[2];
      }
      Frag f = MakeFrag(clause, FragKind::kAsClause);
      f.column = column;
      // A TYPE member's name is already on the line when its clause arrives, so the clause is
      // written at once. In other cases it is pushed and waits for the DIM or REDIM item that
      // takes it.
      if (statement_.memberPending) {
        statement_.memberPending = false;
        text_ += AsText(f, text_.size());
        return;
      }
      Push(f);
      return;
    }
    case Rule::kMember: {
      std::string item(Name(ops.name));
      item += Suffix(param_);
      // An array member (7.1) has a count of bounds.
      if (row.countField != 255) item += "(" + Bounds(args_.data(), args_.size()) + ")";
      Append(item);
      statement_.memberPending = true;
      return;
    }
    case Rule::kShared:
      // Only noted here; the rule that writes the statement's head puts the word in, so this
      // opcode has to come before the head.
      statement_.shared = true;
      return;
    case Rule::kList: {
      std::string head;
      Render(head, text, ops);
      if (statement_.shared) head += " SHARED";
      // FIELD's items follow its file number after ", ".
      const bool field = text.starts_with("FIELD");
      statement_.list = text == "CONST" ? ListKind::kConst : field ? ListKind::kField : ListKind::kDeclare;
      statement_.listItems = 0;
      // Makes the first FIELD item start with a comma, and must be reset to false for other lists
      // or they would begin with ", ".
      statement_.listFirstComma = field;
      Append(head);
      if (!field) text_ += ' ';
      return;
    }
    case Rule::kCommon: {
      std::string head = "COMMON ";
      if (statement_.shared) head += "SHARED ";
      // A block reference of 0xFFFF means a COMMON without a name, so no slashes are written.
      if (ops.values[1] != 0xFFFF) head += "/" + std::string(Name(ops.values[1])) + "/ ";
      statement_.list = ListKind::kDeclare;
      statement_.listItems = 0;
      Append(head);
      return;
    }
    case Rule::kDecl: {
      std::string item(Name(ops.name));
      item += Suffix(param_);
      // An array (0010) has a count of bounds; a scalar (000D) none.
      DeclarationItem(item, row.countField != 255);
      return;
    }
    case Rule::kRedim: {
      std::string head = "REDIM ";
      if (!text.empty()) head += std::string(text) + " ";
      if (statement_.shared) head += "SHARED ";
      const Frag array = Arg(0);
      std::string item;
      Frag as;
      bool hasAs = false;
      // The bounds are rendered again from the saved parts, since subscripts 1 and 10 must read
      // "A(1 TO 10)" here and not "A(1, 10)".
      if (array.kind == FragKind::kArray) {
        const ArrayParts& parts = arrays_[array.column];
        item = View(Span{array.text.begin, parts.nameSize});
        item += "(" + BoundsAndAs(partsPool_.data() + parts.parts.begin, parts.parts.size, as, hasAs) + ")";
      } else {
        item = View(array.text);
      }
      // The clause may be among the array's operands or still on the stack; the stack is tried
      // only when the operands had none.
      if (!hasAs) hasAs = TakeAsClause(as);
      if (statement_.list != ListKind::kRedim) {
        statement_.list = ListKind::kRedim;
        statement_.listItems = 0;
        Append(head);
      }
      // Here the comma is written before the clause is placed, so text_.size() already includes it
      // and, unlike in DeclarationItem, no 2 is added.
      if (statement_.listItems++ > 0) text_ += ", ";
      if (hasAs) item += AsText(as, text_.size() + item.size());
      Append(item);
      return;
    }
    case Rule::kErase:
      ListItem(ListKind::kErase, "ERASE", View(Arg(0).text));
      return;
    case Rule::kItem: {
      auto [head, itemText] = SplitHead(text);
      std::string item;
      Render(item, itemText, ops);
      const ListKind open = statement_.list == ListKind::kNone ? ListKind::kRead : statement_.list;
      // A template without a head word continues the list that is open, for example one begun by a
      // kList head; one with a head word belongs to a READ list.
      ListItem(head.empty() ? open : ListKind::kRead, head, item);
      return;
    }
    case Rule::kDeftype: {
      // The mask is stored low word first: the words 0x1234 and 0x5678 give 0x56781234.
      uint32_t mask = ops.values[1] | (uint32_t{ops.values[2]} << 16);
      std::string statement = DefTypeStatement(mask, qbx71_);
      if (statement.empty()) Problem("the DEFtype record at offset " + HexWord(OpOffset()) + " has no known type");
      defTypes_.push_back(mask);
      Append(statement);
      return;
    }
    default:
      return;
  }
}

// Blocks and jumps.
void Renderer::ApplyBlock(const OpcodeRow& row, const Operands& ops, ByteCursor& in) {
  const std::string_view text = row.text;
  switch (row.rule) {
    case Rule::kCase: {
      std::string item;
      Render(item, text, ops);
      // Each value has its own opcode, and ListItem joins them: the items 1 and 2 become "CASE 1,
      // 2".
      ListItem(ListKind::kCase, "CASE", item);
      return;
    }
    case Rule::kNext:
      ListItem(ListKind::kNext, "NEXT", View(Arg(0).text));
      return;
    case Rule::kIf:
      BeginText();
      RenderRow(text_, row, ops.name);
      text_ += ' ';
      line_.verbatimEnd = false;
      // Another statement can follow on the same line, and it must not inherit the list or SHARED
      // state from before.
      ResetStatement();
      return;
    case Rule::kElse: {
      std::string word = "ELSE";
      if (!text.empty()) {
        word += ' ';
        Render(word, text, ops);
      }
      // ELSE as the first thing on a line gets no blanks around it. The other two branches add a
      // blank after it and reset the statement, as more can follow on the line.
      if (LineIsEmpty()) {
        Append(word);
      } else if (text_.size() == line_.paddedColonEnd) {
        // Right after the padding of a separator with a column, ELSE
        // stands where the padding ends.
        Append(word + " ");
        ResetStatement();
      } else {
        while (!text_.empty() && text_.back() == ' ') text_.pop_back();
        // The blanks before ELSE were trimmed first, so exactly one remains: "PRINT A   " becomes
        // "PRINT A ELSE ".
        Append(" " + word + " ");
        ResetStatement();
      }
      return;
    }
    case Rule::kEndproc:
    case Rule::kExitproc: {
      std::string kind = procedureKind_;
      // In the module section this opcode can only close a DEF FN, so the kind is DEF. In a
      // procedure it is the keyword that Signature saved, which is empty until that heading has
      // been rendered.
      if (section_.module) {
        kind = "DEF";
      } else if (kind.empty()) {
        Problem("END or EXIT at offset " + HexWord(OpOffset()) + " comes before its SUB or FUNCTION line");
      }
      Append((row.rule == Rule::kEndproc ? "END " : "EXIT ") + kind);
      return;
    }
    case Rule::kOnerror: {
      std::string head(text);
      // Two reference values are not names: 0xFFFF stands for GOTO 0 and 0xFFFE for RESUME NEXT.
      // They must be tested before Name is called.
      if (ops.name == 0xFFFF) {
        Append(head + " GOTO 0");
      } else if (ops.name == 0xFFFE) {
        Append(head + " RESUME NEXT");
      } else {
        Append(head + " GOTO " + std::string(Name(ops.name)));
      }
      return;
    }
    case Rule::kResume:
      Append(ops.name == 0xFFFF ? std::string("RESUME 0") : "RESUME " + std::string(Name(ops.name)));
      return;
    case Rule::kOnjump: {
      std::string out = "ON " + ArgText(0) + " " + std::string(text) + " ";
      // The count is in bytes and each label reference takes two, so a count of 6 reads three
      // labels. Reading them also moves the stream on to the next opcode.
      for (unsigned i = 0; i < ops.count / 2u; ++i) {
        uint16_t ref = 0;
        if (!in.Word(ref)) {
          Problem("the label list of ON at offset " + HexWord(OpOffset()) + " runs past the stream's end");
          // Leaves without appending, so the half-built label list does not reach the line.
          return;
        }
        if (i > 0) out += ", ";
        out += Name(ref);
      }
      Append(out);
      return;
    }
    default:
      return;
  }
}

// Signatures, comments, DATA and metacommands.
void Renderer::ApplyProcedure(const OpcodeRow& row, const Operands& ops) {
  const std::string_view text = row.text;
  switch (row.rule) {
    case Rule::kSig:
      // Rows other than DECLARE are definitions, which makes Signature take its keyword from the
      // row's text and not from the flags.
      Append(Signature(text, ops.bytes, text != "DECLARE"));
      return;
    case Rule::kDeffn:
      Append(DefFn(ops.bytes));
      return;
    case Rule::kComment: {
      if (text == "REM") {
        Append("REM");
        // Marks the end of "REM" so that the check covers only the expanded remark.
        size_t at = text_.size();
        AppendRunLength(text_, ops.bytes);
        line_.verbatimEnd = true;
        CheckBytes(std::string_view(text_).substr(at));
        return;
      }
      Comment(ops.bytes);
      return;
    }
    case Rule::kInclude:
      CheckBytes(ops.bytes);
      AppendVerbatim("$INCLUDE: '" + std::string(ops.bytes));
      return;
    case Rule::kData: {
      std::string_view body = ops.bytes.size() >= 2 ? ops.bytes.substr(2) : std::string_view();
      // Drops a single closing NUL, which ends the stored text and is not part of the DATA items;
      // this has to happen before the bytes are checked.
      if (!body.empty() && body.back() == '\0') body.remove_suffix(1);
      CheckBytes(body);
      Append("DATA");
      AppendVerbatim(body);
      return;
    }
    default:
      return;
  }
}

// The PRINT family.
void Renderer::ApplyPrint(const OpcodeRow& row) {
  const std::string_view text = row.text;
  switch (row.rule) {
    case Rule::kPhead:
      Append(text);
      text_ += ' ';
      io_.printStarted = true;
      return;
    case Rule::kPrintfile:
      PrintItem(ArgText(0) + ", ");
      return;
    case Rule::kUsing:
      PrintItem("USING " + ArgText(0) + "; ");
      return;
    default:
      return;
  }
}

// The INPUT family.
void Renderer::ApplyInput(const OpcodeRow& row, const Operands& ops) {
  switch (row.rule) {
    case Rule::kInputfile:
      // The file, head and item opcodes only collect their parts. The line is put together when
      // the kInput or kLineinput row arrives, so they must come before it.
      io_.inputFile = Arg(0);
      io_.hasInputFile = true;
      return;
    case Rule::kInputhead:
      io_.inputFlags = ops.inputFlags;
      if (!args_.empty()) io_.inputPrompt = args_.back();
      return;
    case Rule::kInputitem:
      inputItems_.push_back(Arg(0));
      return;
    case Rule::kInput: {
      // Bit 0x2 puts a semicolon after INPUT, 0x4 says there is a prompt, and 0x1 follows the
      // prompt with a comma instead of a semicolon. Flags 5 with the prompt "Age" and the item A
      // give INPUT "Age", A.
      std::string out = (io_.inputFlags & 0x2) ? "INPUT; " : "INPUT ";
      if (io_.hasInputFile) out += std::string(View(io_.inputFile.text)) + ", ";
      if (io_.inputFlags & 0x4) out += std::string(View(io_.inputPrompt.text)) + ((io_.inputFlags & 0x1) ? ", " : "; ");
      for (size_t i = 0; i < inputItems_.size(); ++i) {
        if (i > 0) out += ", ";
        out += View(inputItems_[i].text);
      }
      Append(out);
      return;
    }
    case Rule::kLineinput: {
      uint16_t flags = ops.values[0];
      std::string out = (flags & 0x2) ? "LINE INPUT; " : "LINE INPUT ";
      if (io_.hasInputFile) out += std::string(View(io_.inputFile.text)) + ", ";
      // The variable is the last operand, so a prompt is printed only when there is another
      // operand before it.
      if ((flags & 0x4) && args_.size() >= 2) out += ArgText(0) + ((flags & 0x1) ? ", " : "; ");
      if (!args_.empty()) out += ArgText(args_.size() - 1);
      Append(out);
      return;
    }
    default:
      return;
  }
}

// Files and devices.
void Renderer::ApplyFile(const OpcodeRow& row, const Operands& ops) {
  const std::string_view text = row.text;
  switch (row.rule) {
    case Rule::kOpen: {
      // The low byte is the mode, bits 8 and 9 the access and bits 12 to 14 the lock. The flags
      // 0x4101 give FOR INPUT, ACCESS READ and SHARED, in that order.
      uint16_t flags = ops.values[0];
      const char* mode = OpenMode(flags & 0xFF);
      std::string out = "OPEN " + ArgText(0);
      if (mode != nullptr) out += std::string(" FOR ") + mode;
      static const char* const kAccess[] = {"", " ACCESS READ", " ACCESS WRITE", " ACCESS READ WRITE"};
      out += kAccess[(flags >> 8) & 3];
      static const char* const kLock[] = {"", " LOCK READ WRITE", " LOCK WRITE", " LOCK READ", " SHARED"};
      unsigned lock = (flags >> 12) & 7;
      // Three bits can hold up to 7 but the table ends at 4, so this test also guards the array
      // index.
      if (lock <= 4) {
        out += kLock[lock];
      } else {
        Problem("the OPEN lock bits at offset " + HexWord(OpOffset()) + " are unknown");
      }
      if (mode == nullptr) {
        Problem("the OPEN mode " + HexWord(flags) + " at offset " + HexWord(OpOffset()) + " is unknown");
      }
      out += " AS " + ArgText(1);
      if (args_.size() > 2) out += " LEN = " + ArgText(2);
      Append(out);
      return;
    }
    case Rule::kLock: {
      std::string out = std::string(text) + " " + ArgText(0);
      // With two operands, bit 0x4000 tells an open range from a single record: set, it gives
      // "LOCK #1, TO 9", clear, it gives "LOCK #1, 9". Three operands are a full range.
      if (args_.size() == 2) out += (ops.values[0] & 0x4000) ? ", TO " + ArgText(1) : ", " + ArgText(1);
      if (args_.size() >= 3) out += ", " + ArgText(1) + " TO " + ArgText(2);
      Append(out);
      return;
    }
    case Rule::kKeysw:
      // Which value means ON, OFF or LIST is not known: say so rather than guess.
      Problem("KEY ON, OFF or LIST: the form " + std::to_string(ops.values[0]) + " at offset " +
              HexWord(OpOffset()) + " is not known");
      return;
    default:
      return;
  }
}

// Graphics.
void Renderer::ApplyGraphics(const OpcodeRow& row, const Operands& ops) {
  const std::string_view text = row.text;
  switch (row.rule) {
    case Rule::kCarg: {
      Frag f = Arg(0);
      f.kind = FragKind::kTagged;
      // The template's digit is the operand's position in the statement, counted from 1. CIRCLE
      // reads it back from column to place the operand.
      f.column = text.empty() ? 1 : static_cast<uint32_t>(text[0] - '0');
      Push(f);
      return;
    }
    case Rule::kLine0:
    case Rule::kLine1:
    case Rule::kLine2:
    case Rule::kLine3: {
      // Counts the operands after the points: none for kLine0, colour or style alone for kLine1
      // and kLine2, both for kLine3. The points are what remains, and the next line keeps the
      // unsigned subtraction from wrapping.
      size_t extras = row.rule == Rule::kLine0 ? 0 : row.rule == Rule::kLine3 ? 2 : 1;
      size_t points = args_.size() >= extras ? args_.size() - extras : 0;
      std::string out = "LINE ";
      for (size_t i = 0; i < points; ++i) out += View(args_[i].text);
      std::string colour = row.rule == Rule::kLine1 || row.rule == Rule::kLine3 ? ArgText(points) : "";
      std::string style =
          (row.rule == Rule::kLine2 || row.rule == Rule::kLine3) && !args_.empty() ? ArgText(args_.size() - 1) : "";
      unsigned box = ops.values[0];
      std::string boxWord = box == 1 ? "B" : box == 2 ? "BF" : "";
      // Trailing empty parts are dropped, but an empty one before a filled one keeps its comma: a
      // box with no colour or style gives ", , B".
      std::vector<std::string> tail = {colour, boxWord, style};
      while (!tail.empty() && tail.back().empty()) tail.pop_back();
      for (const std::string& t : tail) out += ", " + t;
      Append(out);
      return;
    }
    case Rule::kCircle: {
      std::vector<std::string> positions;
      size_t i = 0;
      for (; i < args_.size() && args_[i].kind != FragKind::kTagged; ++i) positions.push_back(ArgText(i));
      // Without a colour opcode there is no colour position.
      if (text.empty() && positions.size() == 2) positions.push_back("");
      for (; i < args_.size(); ++i) {
        // A tagged operand goes to its own position and the gap is filled with empty ones. With
        // two plain operands and a tag of 4, index 3 is filled and index 2 stays empty, giving
        // "CIRCLE (x, y), r, , s".
        size_t at = args_[i].kind == FragKind::kTagged ? args_[i].column - 1 : positions.size();
        if (positions.size() <= at) positions.resize(at + 1);
        positions[at] = ArgText(i);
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
      std::string out = "PUT " + ArgText(0) + ", " + ArgText(1);
      uint16_t method = ops.values[0];
      // Values 0 to 4 index the method table, and 0xFFFF means no method was written, so nothing
      // is added. Other values are reported, and the line is still printed without a method.
      if (method < 5) {
        out += std::string(", ") + kMethods[method];
      } else if (method != 0xFFFF) {
        Problem("the PUT method " + HexWord(method) + " at offset " + HexWord(OpOffset()) + " is unknown");
      }
      Append(out);
      return;
    }
    case Rule::kView: {
      // The corners are four plain operands, then the colour and the
      // border as a list whose markers are absent positions.
      if (args_.size() < 4) {
        Problem("VIEW at offset " + HexWord(OpOffset()) + " has " + std::to_string(args_.size()) +
                " operands, fewer than its four corners");
        return;
      }
      std::string out(text);
      out += " (" + ArgText(0) + ", " + ArgText(1) + ")-(" + ArgText(2) + ", " + ArgText(3) + ")";
      // Starts after the four corners; an empty result means neither colour nor border was given,
      // so no comma is written.
      std::string tail = Positional(4, false);
      if (!tail.empty()) out += ", " + tail;
      Append(out);
      return;
    }
    default:
      return;
  }
}

// 7.1 statements whose value selects the keyword: which value is which is
// not known, so the line says so rather than guess.
void Renderer::ApplyQbx71(const OpcodeRow& row, const Operands& ops) {
  switch (row.rule) {
    // EVENT's form comes from param_, while the two rules below read theirs from the first operand
    // word. All three report the number and append no text.
    case Rule::kEvent:
      Problem("EVENT ON or OFF: the form " + std::to_string(param_) + " at offset " + HexWord(OpOffset()) +
              " is not known");
      return;
    case Rule::kMove:
      Problem("MOVEFIRST, MOVELAST, MOVENEXT or MOVEPREVIOUS: the form " + std::to_string(ops.values[0]) +
              " at offset " + HexWord(OpOffset()) + " is not known");
      return;
    case Rule::kSeek:
      Problem("SEEKEQ, SEEKGE or SEEKGT: the form " + std::to_string(ops.values[0]) + " at offset " +
              HexWord(OpOffset()) + " is not known");
      return;
    default:
      return;
  }
}

}  // namespace verto::qbsave
