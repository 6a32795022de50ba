// Procedures sort by name without regard to letter case. QuickBASIC stores a
// copy of the DEFtype defaults as the first line of each procedure section;
// that line is counted but not printed, and decides which DEFtype lines go
// before the procedure.
#include "qbsave/layout.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/text.h"
#include "qbsave/type_names.h"

namespace verto::qbsave {
namespace {

struct Printer {
  explicit Printer(BinarySaveText& out) : text(out) {}

  BinarySaveText& text;
  LetterTypes printed = DefaultLetterTypes();

  // Prints lines [from, to) of `section`, which are neither included nor
  // hidden: they lie one after the other in its text (each with its CR LF),
  // so they are copied as one run.
  void EmitRun(const RenderedSection& section, size_t from, size_t to) {
    if (from == to) return;
    const RenderedLine* lines = section.lines.data();
    const size_t begin = lines[from].begin;
    const size_t end = lines[to - 1].begin + lines[to - 1].size + 2;
    for (size_t i = from; i < to; ++i) {
      if (lines[i].problem != 0) text.undecodedLines.push_back(text.lines.size() + (i - from));
      if (lines[i].defTypeCount != 0) {
        for (uint32_t mask : section.DefTypes(lines[i])) ApplyDefType(printed, mask);
      }
    }
    text.lines.AddEnded(section.text.view().substr(begin, end - begin), to - from,
                        [&](size_t i) { return lines[from + i].begin - begin; });
  }

  // Prints the lines of `section` from `first` on, leaving out the ones
  // pulled in by $INCLUDE.
  void EmitSection(const RenderedSection& section, size_t first) {
    size_t from = first;
    for (size_t i = first; i < section.lines.size(); ++i) {
      if (section.lines[i].included) {
        EmitRun(section, from, i);
        from = i + 1;
      }
    }
    EmitRun(section, from, section.lines.size());
  }

  void BlankAfterSection() {
    if (text.lines.empty() || !text.lines.back().empty()) text.lines.Add("");
  }

  // The DEFtype lines that turn the printed defaults into `needed`, one per
  // type, in the order of the type codes.
  void SwitchDefaults(const LetterTypes& needed, bool qbx71) {
    for (unsigned type = 1; type <= 6; ++type) {
      uint32_t mask = type;
      for (unsigned letter = 0; letter < 26; ++letter) {
        if (needed[letter] == type && printed[letter] != type) mask |= 1u << (31 - letter);
      }
      if ((mask >> 6) == 0) continue;
      std::string statement = DefTypeStatement(mask, qbx71);
      if (!statement.empty()) text.lines.Add(statement);
    }
    printed = needed;
  }
};

bool IsHiddenDefaults(const RenderedSection& section, size_t index) {
  if (index != 0 || section.lines.empty()) return false;
  const RenderedLine& line = section.lines[0];
  return line.onlyDefType && line.defTypeCount != 0 && line.problem == 0;
}

}  // namespace

void LayOut(const std::vector<Section>& sections, std::vector<RenderedSection>& rendered, bool qbx71,
            BinarySaveText& text) {
  Printer printer{text};
  size_t lines = 0, bytes = 0;
  for (const RenderedSection& r : rendered) {
    lines += r.lines.size() + 2;
    bytes += r.text.size() + 2 * r.lines.size() + 64;
  }
  text.lines.Reserve(bytes, lines);
  std::vector<size_t> order(sections.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sections[a].module != sections[b].module) return sections[a].module;
    return UpperCase(sections[a].name) < UpperCase(sections[b].name);
  });
  for (size_t s : order) {
    RenderedSection& section = rendered[s];
    if (!sections[s].module) {
      LetterTypes needed = DefaultLetterTypes();
      if (IsHiddenDefaults(section, 0)) {
        for (uint32_t mask : section.DefTypes(section.lines[0])) ApplyDefType(needed, mask);
      }
      if (needed != printer.printed) printer.SwitchDefaults(needed, qbx71);
    }
    // A procedure's hidden DEFtype line is counted, not printed.
    printer.EmitSection(section, !sections[s].module && IsHiddenDefaults(section, 0) ? 1 : 0);
    if (!sections[s].module || sections.size() > 1) printer.BlankAfterSection();
  }
}

}  // namespace verto::qbsave
