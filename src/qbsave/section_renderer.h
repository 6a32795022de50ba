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

// What the renderer knows of a line when it ends, besides its text and its
// DEFtype records.
struct RenderedLine {
  // Set when the line could not be decoded: its text then says why.
  bool problem = false;
  bool included = false;     // pulled in by $INCLUDE: counted, not printed
  bool onlyDefType = false;  // holds DEFtype records and nothing else
};

class LinePrinter;

// Decodes the stream of `section` of a file of the given version, handing
// each line to `printer` as it ends. Returns why the section cannot be
// framed or why its line count does not match its trailer ("" when it
// does).
std::string RenderSection(std::string_view bytes, const Section& section, const SaveNames& names, bool qbx71,
                          LinePrinter& printer);

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_SECTION_RENDERER_H_
