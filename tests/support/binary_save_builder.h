// Assembles QuickBASIC binary saves from words for tests. Usage:
//   BinarySaveBuilder b;  auto x = b.Name("x");
//   b.Module().Line().Op(0x0164, {}, 1).Op(0x000C, {x});  std::string bytes = b.Build();
#ifndef VERTO_TESTS_SUPPORT_BINARY_SAVE_BUILDER_H_
#define VERTO_TESTS_SUPPORT_BINARY_SAVE_BUILDER_H_

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "qbsave/decoder.h"

namespace verto::testing {

// One code section: the words of its stream and its trailer. The line count
// of the trailer follows the line headers written, unless overridden.
class BinarySaveSection {
 public:
  // A raw word.
  BinarySaveSection& Word(uint16_t word);
  BinarySaveSection& Words(std::initializer_list<uint16_t> words);
  // An opcode word with its parameter (top 6 bits), then its operand words.
  // A line-header opcode (0000-0005) is counted as a line.
  BinarySaveSection& Op(uint16_t opcode, std::initializer_list<uint16_t> operands = {},
                        unsigned param = 0);
  // A plain line header (0000) with its indent.
  BinarySaveSection& Line(unsigned indent = 0);
  // Bytes as they are, with no length word.
  BinarySaveSection& Raw(std::string_view bytes);
  // A byte-string operand: its length word, the bytes, a pad byte to even.
  BinarySaveSection& Bytes(std::string_view bytes, char pad = '\0');
  // Common forms: a string literal (016D), an apostrophe comment (0097) at
  // a column, a small integer (0164), an INTEGER literal (0165).
  BinarySaveSection& String(std::string_view text);
  BinarySaveSection& Comment(uint16_t column, std::string_view body);
  BinarySaveSection& Small(unsigned value);
  BinarySaveSection& Int(uint16_t value);

  // Overrides for damaged files: the stream length and the trailer's line
  // count; the end pair 0009 0008 can be left out.
  BinarySaveSection& SetLength(uint16_t length);
  BinarySaveSection& SetLineCount(uint16_t count);
  BinarySaveSection& SetIncludedCount(uint16_t count);
  BinarySaveSection& OmitEnd();

  // The bytes of the section after its preamble: length, stream, trailer.
  std::string Encode(BinarySaveVersion version, bool module) const;

 private:
  friend class BinarySaveBuilder;
  std::string stream_;
  unsigned lines_ = 0;
  std::optional<uint16_t> length_;
  std::optional<uint16_t> lineCount_;
  uint16_t included_ = 0;
  bool end_ = true;
  // Procedure preamble.
  std::string name_;
  uint8_t pflags_ = 0x30;
};

// A whole file: header, name table, module section and procedure sections
// in the order they were added.
class BinarySaveBuilder {
 public:
  explicit BinarySaveBuilder(BinarySaveVersion version = BinarySaveVersion::kQB45);
  // Adds a name entry and returns its ref; `flags` 0x02 makes a line number.
  uint16_t Name(std::string_view text, uint8_t flags = 0);
  // Adds a numeric label entry (flag 0x02) and returns its ref.
  uint16_t LineNumber(uint16_t number);
  // The module section.
  BinarySaveSection& Module() { return module_; }
  // Adds a procedure section; `pflags` 0x80 marks it STATIC.
  BinarySaveSection& Procedure(std::string_view name, uint8_t pflags = 0x30);
  // The file's bytes.
  std::string Build() const;

 private:
  BinarySaveVersion version_;
  std::string names_;
  BinarySaveSection module_;
  std::deque<BinarySaveSection> procedures_;
};

}  // namespace verto::testing

#endif  // VERTO_TESTS_SUPPORT_BINARY_SAVE_BUILDER_H_
