// The header of a binary save and its name table: where the symbol area and
// the code start, and the printed text of every name entry by its ref.
#ifndef VERTO_QBSAVE_SAVE_NAMES_H_
#define VERTO_QBSAVE_SAVE_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace verto::qbsave {

// The name entries, by ref (file offset minus the header length).
class SaveNames {
 public:
  // Walks the table from its first entry to its end ref. False, with
  // `error` set, when the table does not fit the file or the walk does not
  // land on the end.
  bool Read(std::string_view bytes, size_t headerLength, std::string& error);
  // True when the entry at `ref` is a line number.
  bool IsLineNumber(uint16_t ref) const;
  // Where the code area starts (file offset).
  size_t codeStart() const { return codeStart_; }

  struct Entry {
    std::string text;
    bool lineNumber = false;
    bool lineEnd = false;  // the text holds a CR or LF byte
    uint32_t padded = 0;   // where a copy of the text starts in Padded()
  };
  // Every entry's text again, each followed by 16 NUL bytes, so that the
  // decoder may copy a name in whole 16-byte blocks.
  const char* Padded() const { return padded_.data(); }
  // The entry that starts at `ref`, or nullptr.
  const Entry* At(uint16_t ref) const {
    return ref < byRef_.size() ? byRef_[ref] : nullptr;
  }

 private:
  std::vector<Entry> entries_;
  std::vector<const Entry*> byRef_;  // by ref: the entry that starts there, or nullptr
  std::string padded_;
  size_t codeStart_ = 0;
};

}  // namespace verto::qbsave

#endif  // VERTO_QBSAVE_SAVE_NAMES_H_
