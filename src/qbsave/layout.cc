// Procedures sort by name without regard to letter case. Each section ends
// with one empty line (the module too when procedures follow), and a
// procedure's defaults are written as DEFtype lines, one per type in the
// order of the type codes, where they differ from those printed so far.
#include "qbsave/layout.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "core/text.h"

namespace verto::qbsave {

std::vector<size_t> SectionOrder(const std::vector<Section>& sections) {
  std::vector<size_t> order(sections.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sections[a].module != sections[b].module) return sections[a].module;
    return UpperCase(sections[a].name) < UpperCase(sections[b].name);
  });
  return order;
}

void PrintedText::Add(std::string_view line) {
  text_.append(line);
  text_.append("\r\n", 2);
  KeepOpenLine();
}

void PrintedText::MoveTo(DecodedLines& lines) {
  lines.Assign(text_.TakeWhole(), std::move(starts_));
  starts_.clear();
}

LinePrinter::LinePrinter(std::vector<size_t>& undecoded, bool qbx71, size_t sectionCount)
    : undecoded_(undecoded), qbx71_(qbx71), sectionCount_(sectionCount) {}

void LinePrinter::BeginSection(bool module) {
  module_ = module;
  lineIndex_ = 0;
}

void LinePrinter::SpecialLine(const RenderedLine& line, std::span<const uint32_t> defTypes, bool first) {
  // The line is taken out of the open line, as DEFtype lines may go before
  // it, or it may be dropped.
  TextBuffer& open = printedText_.OpenLine();
  const std::string ended(open.view());
  open.clear();
  if (first) {
    // The hidden line of the defaults: DEFtype records only, decoded.
    const bool hidden = line.onlyDefType && !defTypes.empty() && !line.problem;
    LetterTypes needed = DefaultLetterTypes();
    if (hidden) {
      for (uint32_t mask : defTypes) ApplyDefType(needed, mask);
    }
    if (needed != printed_) SwitchDefaults(needed);
    if (hidden) return;
  }
  if (line.included) return;
  if (line.problem) undecoded_.push_back(printedText_.size());
  for (uint32_t mask : defTypes) ApplyDefType(printed_, mask);
  printedText_.AddEnded(ended);
}

void LinePrinter::EndSection() {
  if (lineIndex_ == 0 && !module_ && printed_ != DefaultLetterTypes()) SwitchDefaults(DefaultLetterTypes());
  if (!module_ || sectionCount_ > 1) {
    if (!printedText_.EndsInEmptyLine()) printedText_.Add("");
  }
}

void LinePrinter::SwitchDefaults(const LetterTypes& needed) {
  for (unsigned type = 1; type <= 6; ++type) {
    uint32_t mask = type;
    for (unsigned letter = 0; letter < 26; ++letter) {
      if (needed[letter] == type && printed_[letter] != type) mask |= 1u << (31 - letter);
    }
    if ((mask >> 6) == 0) continue;
    std::string statement = DefTypeStatement(mask, qbx71_);
    if (!statement.empty()) printedText_.Add(statement);
  }
  printed_ = needed;
}

}  // namespace verto::qbsave
