// Fuzz input into files, and the properties of decoded text.
#include "support/binary_save_check.h"

#include "support/binary_save_builder.h"

namespace verto::testing {

std::string BinarySaveFromFuzzInput(std::string_view input) {
  if (input.empty()) return "";
  bool qbx71 = input[0] & 1;
  bool raw = input[0] & 2;
  std::string_view rest = input.substr(1);
  BinarySaveBuilder b(qbx71 ? BinarySaveVersion::kQBX71 : BinarySaveVersion::kQB45);
  if (raw) {
    // The header is taken from an empty save and loses its last two bytes, so the input itself
    // supplies the symbol area's length word.
    std::string header = b.Build().substr(0, qbx71 ? 29 : 28);
    return header.substr(0, header.size() - 2) + std::string(rest);
  }
  for (const char* name : {"a", "b", "Foo", "FNx", "T"}) b.Name(name);
  b.LineNumber(10);
  size_t section = 0;
  while (true) {
    size_t cut = rest.find("\xFF\xFE");
    std::string_view code = rest.substr(0, cut);
    BinarySaveSection& s =
        section == 0 ? b.Module()
                     : b.Procedure("P" + std::to_string(section), static_cast<uint8_t>(section & 1 ? 0xB8 : 0x30));
    // An odd last byte is dropped, which keeps the end pair on a word boundary.
    s.Line().Raw(code.substr(0, code.size() & ~size_t{1}));
    // At most the module and P1 to P8 are built; input after the ninth section is ignored.
    if (cut == std::string_view::npos || ++section > 8) break;
    rest.remove_prefix(cut + 2);
  }
  return b.Build();
}

std::string BrokenDecodingProperty(const BinarySaveText& text, size_t fileSize) {
  if (text.ok != text.error.empty()) return "ok and error disagree: " + text.error;
  // `next` is the lowest index still allowed, so a repeated index fails as well as a descending
  // one.
  size_t next = 0, total = 0;
  for (size_t index : text.undecodedLines) {
    if (index >= text.lines.size() || index < next) return "undecoded line index out of order or range";
    if (!text.lines[index].starts_with(kUndecoded)) return "listed undecoded line without its comment";
    next = index + 1;
  }
  for (std::string_view line : text.lines) {
    if (line.find_first_of("\r\n") != std::string_view::npos) return "a line holds a line end";
    // The 2 stands for the CR LF that ends a line.
    total += line.size() + 2;
  }
  // A stored byte prints as at most 85 (run-length triples of 255); a word
  // of layout as at most 255 blanks.
  if (total > 128 * fileSize + 1024) return "the text is out of proportion: " + std::to_string(total) + " bytes";
  return "";
}

}  // namespace verto::testing
