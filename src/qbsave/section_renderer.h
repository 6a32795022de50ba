// Turns the code stream of one section into its lines: a stack machine over
// the reverse-Polish opcodes, driven by the opcode table, with the state a
// statement carries (open list, SHARED, PRINT and INPUT parts).
#ifndef VERTO_QBSAVE_SECTION_RENDERER_H_
#define VERTO_QBSAVE_SECTION_RENDERER_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qbsave/opcode_table.h"
#include "qbsave/save_names.h"
#include "qbsave/section_chain.h"
#include "qbsave/text_buffer.h"

namespace verto::qbsave {

// One line of a section as decoded. Its DEFtype records and its problem
// are kept in the section, so that a line owns no storage of its own.
struct RenderedLine {
  // Where its text lies in the section's text (its CR LF follows).
  size_t begin = 0;
  size_t size = 0;
  // Its DEFtype records: a run of the section's `defTypes`.
  uint32_t defTypeBegin = 0;
  uint32_t defTypeCount = 0;
  // 1 + the index of its entry in the section's `problems` when the line
  // could not be decoded, else 0.
  uint32_t problem = 0;
  bool included = false;    // pulled in by $INCLUDE: counted, not printed
  bool onlyDefType = false;  // holds DEFtype records and nothing else
};

struct RenderedSection {
  std::vector<RenderedLine> lines;
  // The texts of the lines, one after the other, each followed by CR LF.
  TextBuffer text;
  // The text of one of its lines.
  std::string_view Text(const RenderedLine& line) const { return text.view().substr(line.begin, line.size); }
  // The DEFtype records of all lines, each line's in one run.
  std::vector<uint32_t> defTypes;
  // What could not be decoded, and where, for the lines that say so.
  std::vector<std::string> problems;
  // The DEFtype records of one of its lines.
  std::span<const uint32_t> DefTypes(const RenderedLine& line) const {
    return std::span<const uint32_t>(defTypes).subspan(line.defTypeBegin, line.defTypeCount);
  }
  // Set when the section cannot be framed or its counts do not match.
  std::string error;
};

// Decodes the stream of `section` of a file of the given version.
RenderedSection RenderSection(std::string_view bytes, const Section& section, const SaveNames& names,
                              bool qbx71);

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_SECTION_RENDERER_H_
