// Assembles binary saves: the header of the version, the symbol area with
// its name table, then the sections with their trailers.
#include "support/binary_save_builder.h"

namespace verto::testing {
namespace {

// Words go out low byte first whatever the host's byte order: 0x1234 is appended as 34 12.
void PutWord(std::string& out, uint16_t word) {
  out.push_back(static_cast<char>(word & 0xFF));
  out.push_back(static_cast<char>(word >> 8));
}

// Name entries start after the 41 bucket words, the end word and the
// constant 0x0052.
constexpr uint16_t kFirstNameRef = 0x56;

}  // namespace

BinarySaveSection& BinarySaveSection::Word(uint16_t word) {
  PutWord(stream_, word);
  return *this;
}

BinarySaveSection& BinarySaveSection::Words(std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) Word(w);
  return *this;
}

// The opcode keeps its low 10 bits and `param` fills the six above them: opcode 0x0164 with param
// 3 gives 0x0164 | 0x0C00 = 0x0D64. A param above 63 loses its high bits in the cast.
BinarySaveSection& BinarySaveSection::Op(uint16_t opcode, std::initializer_list<uint16_t> operands,
                                         unsigned param) {
  Word(static_cast<uint16_t>((opcode & 0x3FF) | (param << 10)));
  // Line headers are counted only here. One written through Word, Words or Raw leaves `lines_` as
  // it was, so the trailer then needs SetLineCount to agree.
  if ((opcode & 0x3FF) <= 5) ++lines_;
  return Words(operands);
}

BinarySaveSection& BinarySaveSection::Line(unsigned indent) { return Op(0x0000, {}, indent); }

BinarySaveSection& BinarySaveSection::Raw(std::string_view bytes) {
  stream_.append(bytes);
  return *this;
}

// The length word holds the size without the pad, so "abc" becomes 03 00, the three bytes, then
// one pad byte. Sizes above 65535 wrap in the length word.
BinarySaveSection& BinarySaveSection::Bytes(std::string_view bytes, char pad) {
  Word(static_cast<uint16_t>(bytes.size()));
  stream_.append(bytes);
  if (bytes.size() % 2 != 0) stream_.push_back(pad);
  return *this;
}

BinarySaveSection& BinarySaveSection::String(std::string_view text) {
  Op(0x016D);
  return Bytes(text, '"');
}

// The column is part of the payload and so of its length: a body of 3 bytes gives a length of 5
// and one zero pad byte.
BinarySaveSection& BinarySaveSection::Comment(uint16_t column, std::string_view body) {
  std::string payload;
  PutWord(payload, column);
  payload.append(body);
  Op(0x0097);
  return Bytes(payload);
}

BinarySaveSection& BinarySaveSection::Small(unsigned value) { return Op(0x0164, {}, value); }

BinarySaveSection& BinarySaveSection::Int(uint16_t value) { return Op(0x0165, {value}); }

// The override is an optional, so that 0 can be forced too; it changes the length word alone, not
// the bytes that follow it.
BinarySaveSection& BinarySaveSection::SetLength(uint16_t length) {
  length_ = length;
  return *this;
}

BinarySaveSection& BinarySaveSection::SetLineCount(uint16_t count) {
  lineCount_ = count;
  return *this;
}

BinarySaveSection& BinarySaveSection::SetIncludedCount(uint16_t count) {
  included_ = count;
  return *this;
}

BinarySaveSection& BinarySaveSection::OmitEnd() {
  end_ = false;
  return *this;
}

// Works on a copy of the stream, so encoding twice gives the same bytes and the end pair is never
// added to `stream_`. The default length is taken after the end pair: an empty section has length
// 4 and takes 2 + 4 + 16 = 22 bytes with its trailer.
std::string BinarySaveSection::Encode(BinarySaveVersion version, bool module) const {
  std::string stream = stream_;
  if (end_) {
    PutWord(stream, 0x0009);
    PutWord(stream, 0x0008);
  }
  std::string out;
  PutWord(out, length_ ? *length_ : static_cast<uint16_t>(stream.size()));
  out += stream;
  out.append(8, '\xFF');
  PutWord(out, lineCount_ ? *lineCount_ : static_cast<uint16_t>(lines_));
  PutWord(out, included_);
  PutWord(out, 0);
  uint16_t kind = module ? 0x0100 : 0x0000;
  PutWord(out, static_cast<uint16_t>(kind | (version == BinarySaveVersion::kQBX71 ? 0x03 : 0x02)));
  return out;
}

BinarySaveBuilder::BinarySaveBuilder(BinarySaveVersion version) : version_(version) {}

// The ref is the entry's offset in the symbol area that Build lays out. An entry takes 4 bytes
// plus its text, so a first name "x" gets 0x56 and the next one 0x5B. Equal names are not merged;
// each call makes a new entry.
uint16_t BinarySaveBuilder::Name(std::string_view text, uint8_t flags) {
  auto ref = static_cast<uint16_t>(kFirstNameRef + names_.size());
  PutWord(names_, 0);
  names_.push_back(static_cast<char>(flags));
  names_.push_back(static_cast<char>(text.size()));
  names_.append(text);
  return ref;
}

// The number is stored as a two-byte text, low byte first, so its entry takes 6 bytes.
uint16_t BinarySaveBuilder::LineNumber(uint16_t number) {
  std::string payload;
  PutWord(payload, number);
  return Name(payload, 0x02);
}

BinarySaveSection& BinarySaveBuilder::Procedure(std::string_view name, uint8_t pflags) {
  // Growing a deque at its end leaves references to its elements valid, so a caller can go on
  // filling an earlier procedure after adding another.
  BinarySaveSection& section = procedures_.emplace_back();
  section.name_ = name;
  section.pflags_ = pflags;
  return section;
}

std::string BinarySaveBuilder::Build() const {
  std::string out;
  size_t headerLength = 28;
  switch (version_) {
    // The zero byte is pushed separately because assignment from a literal stops at the first
    // zero.
    case BinarySaveVersion::kQB40: out = "\xFC\x13"; out.push_back('\0'); headerLength = 14; break;
    case BinarySaveVersion::kPDS70: out = "\xFC\x01\x01"; headerLength = 29; break;
    case BinarySaveVersion::kQBX71: out = "\xFC\x02\x01"; headerLength = 29; break;
    case BinarySaveVersion::kLater: out = "\xFC\x08\x01"; break;
    default: out = "\xFC"; out.push_back('\0'); out.push_back('\x01'); break;
  }
  // The last two bytes of the header are the symbol area's length word, appended once that size is
  // known.
  out.resize(headerLength - 2, '\0');
  // The 14-byte header is too short for these positions, so it skips them.
  if (headerLength >= 28) {
    size_t fixed = headerLength - 28;  // 7.x has one more byte in the fixed prefix
    out[0x13 + fixed] = '\x10';
    out[0x14 + fixed] = '\xFF';
    out[0x15 + fixed] = '\xFF';
    out[0x16 + fixed] = '\x24';
    out[0x18 + fixed] = '\xFF';
    out[0x19 + fixed] = '\xFF';
  }
  std::string symbols(0x52, '\0');
  // This offset is also the size of the whole symbol area: one 5-byte entry makes both 0x5B.
  auto end = static_cast<uint16_t>(kFirstNameRef + names_.size());
  PutWord(symbols, end);
  PutWord(symbols, 0x0052);
  symbols += names_;
  PutWord(out, static_cast<uint16_t>(symbols.size()));
  out += symbols;
  out += module_.Encode(version_, true);
  for (const BinarySaveSection& p : procedures_) {
    out.push_back('\0');
    PutWord(out, static_cast<uint16_t>(p.name_.size()));
    out += p.name_;
    out.push_back('\0');
    out.push_back('\0');
    out.push_back(static_cast<char>(p.pflags_));
    out += p.Encode(version_, false);
  }
  return out;
}

}  // namespace verto::testing
