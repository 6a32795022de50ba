// The engine of the section renderer: frames the stream into lines and
// opcodes, reads operands, keeps the expression stack and checks that it is
// empty at every statement end.
#include "qbsave/section_renderer.h"

#include <algorithm>

#include "qbsave/literals.h"
#include "qbsave/renderer_state.h"
#include "qbsave/type_names.h"

namespace verto::qbsave {
namespace {

constexpr uint16_t kEndPrefix = 0x0009;
constexpr uint16_t kEndWord = 0x0008;
// The editor's lines hold at most 255 characters: a larger indent or column
// is damage, and would let a small file print lines of any size.
constexpr unsigned kMaxColumn = 255;
constexpr const char* kUndecodedPrefix = "'VERTO Ver 2 Comment: this line could not be decoded (";

std::string SectionName(const Section& section) {
  return section.module ? std::string("the module section") : "the section of " + section.name;
}

bool IsLineHeader(uint16_t word) { return (word & 0x3FF) <= 5; }

}  // namespace

Renderer::Renderer(std::string_view bytes, const Section& section, const SaveNames& names, bool qbx71)
    : bytes_(bytes), section_(section), names_(names), qbx71_(qbx71) {}

RenderedSection RenderSection(std::string_view bytes, const Section& section, const SaveNames& names,
                              bool qbx71) {
  Renderer renderer(bytes, section, names, qbx71);
  return renderer.Run();
}

RenderedSection Renderer::Run() {
  const size_t end = section_.streamOffset + section_.streamLength;
  ByteCursor in(bytes_, section_.streamOffset, end);
  const VersionMask version = qbx71_ ? kOnly71 : kOnly45;
  out_.lines.reserve(section_.lineCount);
  bool resynchronised = false;
  size_t firstLost = 0;
  std::vector<Frag> args;
  while (true) {
    opOffset_ = in.offset();
    uint16_t word = 0;
    if (!in.Word(word)) {
      out_.error = SectionName(section_) + " ends at offset " + HexWord(opOffset_) +
                   " without its end pair 0009 0008";
      break;
    }
    uint16_t op = word & 0x3FF;
    param_ = static_cast<uint16_t>(word >> 10);
    if (word == kEndPrefix) {
      uint16_t next = 0;
      if (in.PeekWord(next) && next == kEndWord) {
        in.Word(next);
        if (!in.AtEnd()) {
          out_.error = "the end pair of " + SectionName(section_) + " at offset " + HexWord(opOffset_) +
                       " comes before the stream's declared end at " + HexWord(end);
        }
        break;
      }
    }
    const OpcodeRow* row = FindOpcode(op, version);
    if (row == nullptr) {
      if (line_ == nullptr) {
        out_.error = SectionName(section_) + " does not start with a line header (word " + HexWord(word) +
                     " at offset " + HexWord(opOffset_) + ")";
        break;
      }
      Problem("opcode " + HexWord(word) + " at offset " + HexWord(opOffset_));
      if (!resynchronised) firstLost = opOffset_;
      resynchronised = true;
      // The operands of an unknown opcode have no known length: go on at the
      // next word that can start a line, or at the end pair.
      uint16_t next = 0;
      while (in.PeekWord(next) && !IsLineHeader(next)) {
        if (next == kEndPrefix && in.left() == 4) break;
        in.Skip(2);
      }
      continue;
    }
    Operands ops;
    if (!ReadOperands(*row, in, ops)) {
      if (line_ != nullptr) Problem("the operands of opcode " + HexWord(word) + " at offset " + HexWord(opOffset_) + " run past the stream's end");
      out_.error = "the operands of opcode " + HexWord(word) + " at offset " + HexWord(opOffset_) + " in " +
                   SectionName(section_) + " run past the stream's end at " + HexWord(end);
      break;
    }
    if (row->kind == OpKind::kLineHeader) {
      if (line_ != nullptr) EndStatement(opOffset_);
      EndLine();
      StartLine(word, *row, ops);
      continue;
    }
    if (line_ == nullptr) {
      out_.error = SectionName(section_) + " does not start with a line header (word " + HexWord(word) +
                   " at offset " + HexWord(opOffset_) + ")";
      break;
    }
    if (op != 0x001B && op != 0x0006) line_->onlyDefType = false;
    size_t n = 0;
    switch (row->popKind) {
      case PopKind::kFixed: n = row->pops; break;
      case PopKind::kCountPlus: n = size_t{ops.count} + row->pops; break;
      case PopKind::kAll: n = stack_.size(); break;
    }
    args.clear();
    // A declaration's AS clause is pushed after its bounds (in REDIM, before
    // the array reference): lift it first.
    if ((row->rule == Rule::kDecl || row->rule == Rule::kAref) && !stack_.empty() && stack_.back().kind == FragKind::kAsClause) {
      Frag as = std::move(stack_.back());
      stack_.pop_back();
      if (!Pop(n, args)) {
        Problem("the stack holds fewer than " + std::to_string(n) + " operands for opcode " + HexWord(word) +
                " at offset " + HexWord(opOffset_));
      }
      args.push_back(std::move(as));
      Apply(*row, args, ops, in);
      continue;
    }
    if (!Pop(n, args)) {
      Problem("the stack holds fewer than " + std::to_string(n) + " operands for opcode " + HexWord(word) +
              " at offset " + HexWord(opOffset_));
    }
    Apply(*row, args, ops, in);
  }
  if (line_ != nullptr) EndStatement(opOffset_);
  EndLine();
  if (out_.error.empty() && out_.lines.size() != section_.lineCount) {
    out_.error = SectionName(section_) + " has " + std::to_string(out_.lines.size()) +
                 " lines, but its trailer at offset " + HexWord(section_.trailerOffset) + " counts " +
                 std::to_string(section_.lineCount);
    if (resynchronised) out_.error += " (framing was lost at offset " + HexWord(firstLost) + ")";
  }
  return std::move(out_);
}

void Renderer::StartLine(uint16_t word, const OpcodeRow& row, const Operands& ops) {
  line_ = &out_.lines.emplace_back();
  line_->onlyDefType = true;
  labelled_ = false;
  labelNeedsSpace_ = false;
  labelColumn_ = 0;
  verbatimEnd_ = false;
  unsigned indent = word >> 10;
  switch (row.rule) {
    case Rule::kLine:
      if (ops.valueCount > 0) {
        uint16_t w = ops.values[0];
        indent = (w & 0x3FF) != 0 ? w : w >> 10;
      }
      break;
    case Rule::kIncline:
      line_->included = true;
      break;
    case Rule::kLabel: {
      labelled_ = true;
      labelNeedsSpace_ = true;
      line_->text = Name(ops.name);
      if (!names_.IsLineNumber(ops.name)) line_->text += ':';
      if (ops.valueCount >= 3) labelColumn_ = ops.values[2];
      indent = 0;
      break;
    }
    default: break;
  }
  if (indent > kMaxColumn || labelColumn_ > kMaxColumn) {
    Problem("the indent or column " + std::to_string(std::max(indent, labelColumn_)) + " of the line header at offset " +
            HexWord(opOffset_) + " is past a line's " + std::to_string(kMaxColumn) + " characters");
    indent = 0;
    labelColumn_ = 0;
  }
  if (!labelled_) line_->text.assign(indent, ' ');
  contentStart_ = line_->text.size();
  ResetStatement();
}

void Renderer::EndLine() {
  if (line_ == nullptr) return;
  std::string& text = line_->text;
  if (line_->problem.empty() && text.find_first_of("\r\n") != std::string::npos) {
    line_->problem = "the line holds a line-end byte; it ends at offset " + HexWord(opOffset_);
  }
  if (!line_->problem.empty()) {
    text = kUndecodedPrefix + line_->problem + ")";
  } else if (!verbatimEnd_ && text.find_first_not_of(' ') != std::string::npos) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  line_ = nullptr;
  stack_.clear();
}

void Renderer::EndStatement(size_t offset) {
  if (!stack_.empty()) {
    Problem("the stack holds " + std::to_string(stack_.size()) + " entries at the statement end at offset " +
            HexWord(offset));
    stack_.clear();
  }
  ResetStatement();
}

void Renderer::ResetStatement() {
  list_ = ListKind::kNone;
  listItems_ = 0;
  listSeparatorFirst_.clear();
  shared_ = false;
  printStarted_ = false;
  memberPending_ = false;
  inputFile_.clear();
  inputFlags_ = 0;
  inputHead_ = false;
  inputPrompt_.clear();
  inputItems_.clear();
}

void Renderer::Problem(const std::string& words) {
  if (line_ != nullptr && line_->problem.empty()) line_->problem = words;
}

bool Renderer::ReadOperands(const OpcodeRow& row, ByteCursor& in, Operands& ops) {
  for (unsigned f = 0; f < row.operandCount; ++f) {
    uint16_t w = 0;
    switch (row.operands[f]) {
      case Operand::kWord:
      case Operand::kValue:
      case Operand::kCount:
      case Operand::kName:
        if (!in.Word(w)) return false;
        if (ops.valueCount < 6) ops.values[ops.valueCount++] = w;
        if (row.operands[f] == Operand::kCount) {
          ops.rawCount = w;
          ops.count = w & 0x7FFF;
        }
        if (row.operands[f] == Operand::kName && !ops.hasName) {
          ops.name = w;
          ops.hasName = true;
        }
        break;
      case Operand::kBytes:
      case Operand::kComment:
      case Operand::kSignature:
        if (!in.Word(w) || !in.Take(w, ops.bytes) || !in.Skip(w % 2)) return false;
        break;
      case Operand::kLong:
      case Operand::kSingle: {
        uint16_t lo = 0, hi = 0;
        if (!in.Word(lo) || !in.Word(hi)) return false;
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
        size_t records = count == 0xFFFF ? 0 : count;
        if (!in.Skip(records * (qbx71_ ? 8 : 6))) return false;
        size_t alias = (flags >> 10) & 0x1F;
        if (!in.Skip(alias + alias % 2)) return false;
        ops.bytes = bytes_.substr(start, in.offset() - start);
        break;
      }
      case Operand::kInputHead: {
        uint16_t count = 0, flags = 0, extra = 0;
        if (!in.Word(count) || !in.Word(flags)) return false;
        if (count > 2 && !in.Word(extra)) return false;
        ops.inputWords[0] = count;
        ops.inputWords[1] = flags;
        ops.inputWords[2] = extra;
        break;
      }
    }
  }
  return true;
}

bool Renderer::Pop(size_t n, std::vector<Frag>& out) {
  // On an underflow the statement gets what there is; its line is marked.
  bool enough = n <= stack_.size();
  size_t take = enough ? n : stack_.size();
  for (size_t i = stack_.size() - take; i < stack_.size(); ++i) out.push_back(std::move(stack_[i]));
  stack_.resize(stack_.size() - take);
  return enough;
}

std::string Renderer::Name(uint16_t ref) {
  const std::string* text = names_.Find(ref);
  if (text != nullptr) return *text;
  Problem("the name ref " + HexWord(ref) + " at offset " + HexWord(opOffset_) + " lands on no name entry");
  return "?";
}

std::string Renderer::Suffix(unsigned param) {
  const char* suffix = TypeSuffix(param, qbx71_);
  if (suffix != nullptr) return suffix;
  Problem("the type parameter " + std::to_string(param) + " at offset " + HexWord(opOffset_) + " is no type");
  return "";
}

bool Renderer::LineIsEmpty() const { return !labelled_ && line_->text.size() <= contentStart_; }

void Renderer::Append(std::string_view text) {
  if (text.empty()) return;
  if (labelNeedsSpace_) {
    labelNeedsSpace_ = false;
    if (labelColumn_ != 0) {
      PadTo(labelColumn_);
    } else {
      line_->text += ' ';
    }
  }
  line_->text += text;
  verbatimEnd_ = false;
}

void Renderer::AppendVerbatim(std::string_view text) {
  line_->text += text;
  verbatimEnd_ = true;
}

void Renderer::PadTo(unsigned column) {
  labelNeedsSpace_ = false;
  if (column > kMaxColumn) {
    Problem("the column " + std::to_string(column) + " at offset " + HexWord(opOffset_) + " is past a line's " +
            std::to_string(kMaxColumn) + " characters");
    column = 0;
  }
  if (line_->text.size() < column) {
    line_->text.append(column - line_->text.size(), ' ');
  } else {
    line_->text += ' ';
  }
}

namespace {

void Join(std::string& out, const std::vector<Frag>& args, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (i > from) out += ", ";
    out += args[i].text;
  }
}

}  // namespace

std::string Renderer::Positional(const std::vector<Frag>& args, bool markFollows) const {
  std::vector<const std::string*> positions;
  static const std::string kEmpty;
  for (size_t i = 0; i < args.size(); ++i) {
    const Frag& a = args[i];
    if (a.kind == FragKind::kMark && markFollows && i + 1 < args.size() &&
        args[i + 1].kind != FragKind::kMark && args[i + 1].kind != FragKind::kAbsent) {
      positions.push_back(&args[i + 1].text);
      ++i;
    } else if (a.kind == FragKind::kMark || a.kind == FragKind::kAbsent) {
      positions.push_back(&kEmpty);
    } else {
      positions.push_back(&a.text);
    }
  }
  while (!positions.empty() && positions.back()->empty()) positions.pop_back();
  std::string out;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) out += ", ";
    out += *positions[i];
  }
  return out;
}

std::string Renderer::Render(std::string_view text, const std::vector<Frag>& args, const Operands& ops) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '$' && i + 1 < text.size()) {
      char d = text[++i];
      size_t n = args.size();
      size_t before = out.size();
      if (d >= '1' && d <= '9') {
        size_t index = static_cast<size_t>(d - '1');
        if (index < n) out += args[index].text;
      } else if (d == '*') {
        Join(out, args, 0, n);
      } else if (d == 'R') {
        Join(out, args, n > 0 ? 1 : 0, n);
      } else if (d == 'A') {
        Join(out, args, 0, n > 0 ? n - 1 : 0);
      } else if (d == 'B') {
        Join(out, args, n > 0 ? 1 : 0, n > 1 ? n - 1 : 0);
      } else if (d == 'Z') {
        if (n > 0) out += args[n - 1].text;
      } else {
        out += c;
        out += d;
      }
      // An empty list leaves no blank before it: `CLOSE`, `Foo`.
      if (d == '*' && out.size() == before && !out.empty() && out.back() == ' ') out.pop_back();
    } else if (c == '{' && i + 2 < text.size() && text[i + 2] == '}') {
      char d = text[i + 1];
      if (d == 'n') {
        out += Name(ops.name);
      } else if (d == 't') {
        out += Suffix(param_);
      } else if (d == 'p') {
        out += std::to_string(param_);
      } else {
        out.append(text.substr(i, 3));
      }
      i += 2;
    } else if (c == '@' && text.substr(i).starts_with("@P")) {
      out += Positional(args, true);
      i += 1;
    } else if (c == '@' && text.substr(i).starts_with("@A")) {
      out += Positional(args, false);
      i += 1;
    } else if (c == '@' && text.substr(i).starts_with("@callargs")) {
      if (!args.empty()) {
        out += '(';
        Join(out, args, 0, args.size());
        out += ')';
      }
      i += 8;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace verto::qbsave
