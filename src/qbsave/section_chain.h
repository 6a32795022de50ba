// The code area of a binary save: the module section, then one section per
// SUB or FUNCTION, each with its stream and its 16-byte trailer.
#ifndef VERTO_QBSAVE_SECTION_CHAIN_H_
#define VERTO_QBSAVE_SECTION_CHAIN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace verto::qbsave {

struct Section {
  bool module = false;
  std::string name;          // the procedure's name from its preamble
  uint8_t procedureFlags = 0;  // bit 0x80: STATIC
  size_t streamOffset = 0;   // file offset of the stream
  size_t streamLength = 0;
  size_t trailerOffset = 0;
  uint16_t lineCount = 0;    // trailer: line headers in the stream
};

// Frames the chain from `codeStart` to the end of the file. False, with
// `error` naming the offset, when a section does not fit or the chain does
// not end exactly at the end of the file.
bool FrameSections(std::string_view bytes, size_t codeStart, std::vector<Section>& sections,
                   std::string& error);

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_SECTION_CHAIN_H_
