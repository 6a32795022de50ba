// The symbol area: 41 bucket words, the end ref of the table, the constant
// 0x0052, then the entries `link:u16 flags:u8 len:u8 payload[len]` packed.
#include "qbsave/save_names.h"

#include "qbsave/byte_cursor.h"
#include "qbsave/literals.h"

namespace verto::qbsave {
namespace {

// Turns the symbol area into a lookup from ref to printed name. Read takes the code start from the
// header, checks the table's bounds, walks the entries, copies their texts into one padded buffer
// and only then fills byRef_. A first Read that fails thus leaves every lookup null.
constexpr uint16_t kEndRef = 0x52;
constexpr uint16_t kFirstEntry = 0x56;
constexpr uint8_t kLineNumberFlag = 0x02;

}  // namespace

bool SaveNames::Read(std::string_view bytes, size_t headerLength, std::string& error) {
  // The code ref is the header's last word, so headerLength must be at least 2.
  ByteCursor header(bytes, headerLength - 2, headerLength);
  uint16_t codeRef = 0;
  if (!header.Word(codeRef)) {
    error = "the file ends inside its header (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  codeStart_ = headerLength + codeRef;
  if (codeStart_ > bytes.size()) {
    error = "the code reference " + HexWord(codeRef) + " at offset " + HexWord(headerLength - 2) +
            " points past the end of the file";
    return false;
  }
  // The name table lies inside the symbol area, before the code.
  ByteCursor area(bytes, headerLength, codeStart_);
  uint16_t endRef = 0;
  if (!area.Skip(kEndRef) || !area.Word(endRef)) {
    error = "the symbol area at offset " + HexWord(headerLength) + " is too short for its name table";
    return false;
  }
  size_t end = headerLength + endRef;
  // An end ref of exactly 0x56 passes and means an empty table.
  if (endRef < kFirstEntry || end > codeStart_) {
    error = "the name table's end ref " + HexWord(endRef) + " at offset " + HexWord(headerLength + kEndRef) +
            " lies outside the symbol area";
    return false;
  }
  // Positions are kept, not pointers, because entries_ may reallocate while it grows.
  std::vector<int32_t> index(endRef, -1);  // by ref: the entry's position, or -1
  ByteCursor walk(bytes, headerLength + kFirstEntry, end);
  while (!walk.AtEnd()) {
    size_t start = walk.offset();
    uint16_t link = 0;
    uint8_t flags = 0, length = 0;
    std::string_view payload;
    if (!walk.Word(link) || !walk.Byte(flags) || !walk.Byte(length) || !walk.Take(length, payload)) {
      error = "the name entry at offset " + HexWord(start) + " runs past the table's end at " + HexWord(end);
      return false;
    }
    Entry entry;
    // A flagged entry of another length keeps its payload as plain text.
    if ((flags & kLineNumberFlag) != 0 && length == 2) {
      entry.lineNumber = true;
      entry.text = std::to_string(LoadWord(payload.data()));
    } else {
      entry.text = std::string(payload);
    }
    // The renderer marks a line that uses such a name as undecoded, since the name would break the
    // line in two.
    entry.lineEnd = entry.text.find_first_of("\r\n") != std::string::npos;
    // In bounds, as the walk stops at endRef. With a 3-byte payload at ref 0x56, the next entry
    // starts at 0x5D.
    index[start - headerLength] = static_cast<int32_t>(entries_.size());
    entries_.push_back(std::move(entry));
  }
  constexpr size_t kPadding = 16;
  size_t total = kPadding;
  for (const Entry& entry : entries_) total += entry.text.size() + kPadding;
  padded_.reserve(total);
  for (Entry& entry : entries_) {
    entry.padded = static_cast<uint32_t>(padded_.size());
    padded_ += entry.text;
    padded_.append(kPadding, '\0');
  }
  // The entries stay where they are from here on.
  byRef_.assign(endRef, nullptr);
  for (size_t ref = 0; ref < index.size(); ++ref) {
    // These pointers hold only while entries_ neither grows nor moves its elements.
    if (index[ref] >= 0) byRef_[ref] = &entries_[static_cast<size_t>(index[ref])];
  }
  return true;
}

bool SaveNames::IsLineNumber(uint16_t ref) const {
  const Entry* entry = At(ref);
  // A ref into the middle of an entry gives false.
  return entry != nullptr && entry->lineNumber;
}

}  // namespace verto::qbsave
