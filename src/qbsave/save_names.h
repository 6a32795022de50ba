// The header of a binary save and its name table: where the symbol area and
// the code start, and the printed text of every name entry by its ref.
#ifndef VERTO_QBSAVE_SAVE_NAMES_H_
#define VERTO_QBSAVE_SAVE_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "qbsave/decoder.h"

namespace verto::qbsave {

// The header length of a version: 28 for QuickBASIC 4.5, 29 for 7.x, 14
// for 4.0; 0 for the others.
size_t HeaderLength(BinarySaveVersion version);

// The name entries, by ref (file offset minus the header length).
class SaveNames {
 public:
  // Walks the table from its first entry to its end ref. False, with
  // `error` set, when the table does not fit the file or the walk does not
  // land on the end.
  bool Read(std::string_view bytes, size_t headerLength, std::string& error);
  // The printed text of the entry at `ref`, or nullptr when no entry starts
  // there.
  const std::string* Find(uint16_t ref) const;
  // True when the entry at `ref` is a line number.
  bool IsLineNumber(uint16_t ref) const;
  // Where the code area starts (file offset).
  size_t codeStart() const { return codeStart_; }

 private:
  struct Entry {
    std::string text;
    bool lineNumber = false;
  };
  std::unordered_map<uint16_t, Entry> entries_;
  size_t codeStart_ = 0;
};

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_SAVE_NAMES_H_
