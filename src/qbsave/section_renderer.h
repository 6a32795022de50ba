// Turns the code stream of one section into its lines: a stack machine over
// the reverse-Polish opcodes, driven by the opcode table, with the state a
// statement carries (open list, SHARED, PRINT and INPUT parts).
#ifndef VERTO_QBSAVE_SECTION_RENDERER_H_
#define VERTO_QBSAVE_SECTION_RENDERER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qbsave/opcode_table.h"
#include "qbsave/save_names.h"
#include "qbsave/section_chain.h"

namespace verto::qbsave {

// One line of a section as decoded.
struct RenderedLine {
  // Where its text lies in the section's text (its CR LF follows).
  size_t begin = 0;
  size_t size = 0;
  bool included = false;    // pulled in by $INCLUDE: counted, not printed
  bool onlyDefType = false;  // holds DEFtype records and nothing else
  std::vector<uint32_t> defTypes;  // the DEFtype records of the line
  // Set when the line could not be decoded: what and where.
  std::string problem;
};

struct RenderedSection {
  std::vector<RenderedLine> lines;
  // The texts of the lines, one after the other, each followed by CR LF.
  std::string text;
  // The text of one of its lines.
  std::string_view Text(const RenderedLine& line) const {
    return std::string_view(text).substr(line.begin, line.size);
  }
  // Set when the section cannot be framed or its counts do not match.
  std::string error;
};

// Decodes the stream of `section` of a file of the given version.
RenderedSection RenderSection(std::string_view bytes, const Section& section, const SaveNames& names,
                              bool qbx71);

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_SECTION_RENDERER_H_
