// module:    len:u16 stream[len] trailer[16]
// procedure: b0:u8 nlen:u16 name[nlen] u1:u8 u2:u8 pflags:u8 len:u16 stream[len] trailer[16]
#include "qbsave/section_chain.h"

#include "qbsave/byte_cursor.h"
#include "qbsave/literals.h"

namespace verto::qbsave {
namespace {

// Cuts the code area into sections by their length words alone, without looking into the streams.
// FrameSections reads the module's body first, then a preamble and a body for each procedure until
// the cursor stands at the end of the file, while ReadBody leaves the cursor just past the
// trailer. Sections framed before an error stay in the vector.
constexpr size_t kTrailerLength = 16;

bool ReadBody(ByteCursor& in, Section& section, std::string& error) {
  size_t at = in.offset();
  uint16_t length = 0;
  if (!in.Word(length)) {
    error = "the section at offset " + HexWord(at) + " ends before its length word";
    return false;
  }
  section.streamOffset = in.offset();
  section.streamLength = length;
  if (!in.Skip(length)) {
    error = "the section at offset " + HexWord(at) + " declares a stream of " + std::to_string(length) +
            " bytes, but only " + std::to_string(in.left()) + " are left";
    return false;
  }
  section.trailerOffset = in.offset();
  ByteCursor trailer = in;
  if (!in.Skip(kTrailerLength)) {
    error = "the trailer at offset " + HexWord(section.trailerOffset) + " is cut short by the end of the file";
    return false;
  }
  // The copied cursor reads within 16 bytes already known to be there, so neither call can fail
  // and `in` stays past the trailer. The line count is the word at trailer bytes 8 and 9.
  trailer.Skip(8);
  // Then the count of included lines among them, which nothing needs.
  trailer.Word(section.lineCount);
  return true;
}

}  // namespace

bool FrameSections(std::string_view bytes, size_t codeStart, std::vector<Section>& sections,
                   std::string& error) {
  ByteCursor in(bytes, codeStart, bytes.size());
  Section module;
  module.module = true;
  if (!ReadBody(in, module, error)) return false;
  sections.push_back(std::move(module));
  // Even one stray byte after the last trailer is taken for a preamble and makes an error.
  while (!in.AtEnd()) {
    size_t at = in.offset();
    uint8_t b0 = 0, u1 = 0, u2 = 0;
    uint16_t nameLength = 0;
    std::string_view name;
    Section section;
    if (!in.Byte(b0) || !in.Word(nameLength) || !in.Take(nameLength, name) || !in.Byte(u1) ||
        !in.Byte(u2) || !in.Byte(section.procedureFlags)) {
      error = "the procedure section at offset " + HexWord(at) + " is cut short in its preamble";
      return false;
    }
    if (nameLength == 0) {
      error = "the procedure section at offset " + HexWord(at) + " has no name";
      return false;
    }
    section.name = std::string(name);
    if (!ReadBody(in, section, error)) return false;
    sections.push_back(std::move(section));
  }
  return true;
}

}  // namespace verto::qbsave
