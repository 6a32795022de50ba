// Decodes a binary save: the header and name table, the section chain, each
// section's lines, then the editor's layout (module first, procedures by
// name, blank lines between them, DEFtype lines where the defaults change).
#include "qbsave/decoder.h"

#include "qbsave/layout.h"
#include "qbsave/save_names.h"
#include "qbsave/section_chain.h"
#include "qbsave/section_renderer.h"

namespace verto {
namespace {

// The header length of a version: 28 for QuickBASIC 4.5, 29 for 7.x, 14
// for 4.0; 0 for the others.
size_t HeaderLength(BinarySaveVersion version) {
  switch (version) {
    case BinarySaveVersion::kQB40: return 14;
    case BinarySaveVersion::kQB45: return 28;
    case BinarySaveVersion::kPDS70:
    case BinarySaveVersion::kQBX71: return 29;
    default: return 0;
  }
}

}  // namespace

// Takes a save from raw bytes to printed lines in a fixed order: the version from the leading
// bytes, the names, the sections framed from the offset the names report, then each section
// rendered through one shared printer. A failure before rendering returns at once with the reason
// in `error`. A section's failure is only noted while the others are still rendered, so `lines`
// can hold text although `ok` is false.
BinarySaveVersion BinarySaveVersionOf(std::string_view bytes) {
  if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != 0xFC) {
    return BinarySaveVersion::kNone;
  }
  // One or two bytes starting with 0xFC count as an unknown save, not as text; this also keeps the
  // reads of bytes 1 and 2 in range.
  if (bytes.size() < 3) return BinarySaveVersion::kUnknown;
  auto b1 = static_cast<unsigned char>(bytes[1]);
  auto b2 = static_cast<unsigned char>(bytes[2]);
  if (b1 == 0x13 && b2 == 0x00) return BinarySaveVersion::kQB40;
  if (b1 == 0x00 && b2 == 0x01) return BinarySaveVersion::kQB45;
  if (b1 == 0x01 && b2 == 0x01) return BinarySaveVersion::kPDS70;
  if (b1 == 0x02 && b2 == 0x01) return BinarySaveVersion::kQBX71;
  if (b1 == 0x08 && b2 == 0x01) return BinarySaveVersion::kLater;
  return BinarySaveVersion::kUnknown;
}

std::string BinarySaveVersionName(BinarySaveVersion version) {
  switch (version) {
    case BinarySaveVersion::kQB40: return "QuickBASIC 4.0";
    case BinarySaveVersion::kQB45: return "QuickBASIC 4.5";
    case BinarySaveVersion::kPDS70: return "QuickBASIC Extended 7.0";
    case BinarySaveVersion::kQBX71: return "QuickBASIC Extended 7.1";
    case BinarySaveVersion::kLater: return "a later Microsoft BASIC";
    case BinarySaveVersion::kUnknown: return "an unknown version";
    case BinarySaveVersion::kNone: break;
  }
  return "text";
}

// DecodeBinarySave relies on exactly two versions passing here, because it then tells them apart
// with a single bool.
bool IsReadableBinarySave(BinarySaveVersion version) {
  return version == BinarySaveVersion::kQB45 || version == BinarySaveVersion::kQBX71;
}

BinarySaveText DecodeBinarySave(std::string_view bytes) {
  BinarySaveText text;
  text.version = BinarySaveVersionOf(bytes);
  if (!IsReadableBinarySave(text.version)) {
    if (text.version == BinarySaveVersion::kNone) {
      text.error = "not a binary save: the first byte is not 0xFC";
    } else {
      text.error = "binary saves of " + BinarySaveVersionName(text.version) +
                   " are not read; only QuickBASIC 4.5 and QuickBASIC Extended 7.1";
    }
    return text;
  }
  const bool qbx71 = text.version == BinarySaveVersion::kQBX71;
  qbsave::SaveNames names;
  if (!names.Read(bytes, HeaderLength(text.version), text.error)) return text;
  std::vector<qbsave::Section> sections;
  if (!qbsave::FrameSections(bytes, names.codeStart(), sections, text.error)) return text;
  // The sections are rendered in the editor's order, each line printed as
  // it ends; the error reported is the first in the file's order.
  size_t bytesGuess = 0, linesGuess = 0;
  for (const qbsave::Section& section : sections) {
    bytesGuess += 2 * section.streamLength + 64;
    linesGuess += section.lineCount + 2;
  }
  qbsave::LinePrinter printer(text.undecodedLines, qbx71, sections.size());
  printer.Reserve(bytesGuess, linesGuess);
  std::vector<std::string> errors(sections.size());
  for (size_t s : qbsave::SectionOrder(sections)) {
    printer.BeginSection(sections[s].module);
    errors[s] = qbsave::RenderSection(bytes, sections[s], names, qbx71, printer);
    printer.EndSection();
  }
  printer.Finish(text.lines);
  for (const std::string& error : errors) {
    if (!error.empty()) {
      text.error = error;
      break;
    }
  }
  text.ok = text.error.empty();
  return text;
}

}  // namespace verto
