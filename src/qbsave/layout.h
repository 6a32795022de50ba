// The printed layout of a decoded binary save: the module first, then the
// procedures sorted by name, each followed by one empty line, with DEFtype
// lines before a procedure whose defaults differ from those printed so far.
// The lines are printed as the sections are rendered, in that order.
#ifndef VERTO_QBSAVE_LAYOUT_H_
#define VERTO_QBSAVE_LAYOUT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qbsave/decoded_lines.h"
#include "qbsave/section_chain.h"
#include "qbsave/section_renderer.h"
#include "qbsave/text_buffer.h"
#include "qbsave/type_names.h"

namespace verto::qbsave {

// The sections in the editor's order: the module first, then the procedures
// by name without regard to letter case.
std::vector<size_t> SectionOrder(const std::vector<Section>& sections);

// The printed text as it is built: each line followed by CR LF, and where
// each starts. The renderer builds each line in place at the end of the
// text (OpenLine), so that a finished line is kept by moving the origin,
// not copied.
class PrintedText {
 public:
  void Reserve(size_t bytes, size_t lines) {
    text_.ReserveWhole(bytes);
    starts_.reserve(lines);
  }
  size_t size() const { return starts_.size(); }
  // True when there is a line and the last one is empty.
  bool EndsInEmptyLine() const { return !starts_.empty() && text_.Offset() - starts_.back() == 2; }
  // The line being built: empty after each line kept or dropped.
  TextBuffer& OpenLine() { return text_; }
  // Keeps the open line, which ends in CR LF, as the next line.
  void KeepOpenLine() {
    starts_.push_back(text_.Offset());
    text_.Advance();
  }
  // Adds a line already followed by CR LF, which must not lie in the open
  // line; the open line must be empty.
  void AddEnded(std::string_view ended) {
    text_.append(ended);
    KeepOpenLine();
  }
  // Adds a line, followed by CR LF; the open line must be empty.
  void Add(std::string_view line);
  // Hands the text over to `lines`.
  void MoveTo(DecodedLines& lines);

 private:
  TextBuffer text_;  // the kept lines, then the open line from its origin
  std::vector<size_t> starts_;
};

// Prints the lines of the sections, given in the editor's order (Finish
// hands them over), and records the undecoded ones in `undecoded`.
// QuickBASIC stores a copy of the DEFtype defaults as the first line of
// each procedure section: that line is counted but not printed, and
// decides which DEFtype lines go before the procedure.
class LinePrinter {
 public:
  LinePrinter(std::vector<size_t>& undecoded, bool qbx71, size_t sectionCount);
  void BeginSection(bool module);
  // Where the renderer builds each line (see PrintedText::OpenLine).
  TextBuffer& OpenLine() { return printedText_.OpenLine(); }
  // The open line has ended, followed by CR LF: what the renderer knows of
  // it, and its DEFtype records. Afterwards the open line is empty.
  void Line(const RenderedLine& line, std::span<const uint32_t> defTypes) {
    const bool first = lineIndex_++ == 0 && !module_;
    if (first || line.included || line.problem || !defTypes.empty()) [[unlikely]] {
      SpecialLine(line, defTypes, first);
    } else {
      printedText_.KeepOpenLine();
    }
  }
  void EndSection();
  // Hands the printed lines over to `lines`, after the last section.
  void Finish(DecodedLines& lines) { printedText_.MoveTo(lines); }
  void Reserve(size_t bytes, size_t lines) { printedText_.Reserve(bytes, lines); }

 private:
  // The lines Line does not print at once: a procedure's first line, lines
  // pulled in by $INCLUDE, undecoded lines and DEFtype lines.
  void SpecialLine(const RenderedLine& line, std::span<const uint32_t> defTypes, bool first);
  // The DEFtype lines that turn the printed defaults into `needed`.
  void SwitchDefaults(const LetterTypes& needed);

  PrintedText printedText_;
  std::vector<size_t>& undecoded_;
  bool qbx71_;
  size_t sectionCount_;
  LetterTypes printed_ = DefaultLetterTypes();
  bool module_ = true;
  size_t lineIndex_ = 0;  // of the line in its section
};

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_LAYOUT_H_
