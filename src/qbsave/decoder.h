// Reads QuickBASIC's binary "fast-load" saves: the bytes of a file in, the
// text the QuickBASIC editor would show out. It touches no files.
#ifndef VERTO_QBSAVE_DECODER_H_
#define VERTO_QBSAVE_DECODER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "qbsave/decoded_lines.h"

namespace verto {

// The product that wrote a binary save, from its first three bytes.
enum class BinarySaveVersion {
  kNone,     // not a binary save: the first byte is not 0xFC
  kQB40,     // FC 13 00
  kQB45,     // FC 00 01
  kPDS70,    // FC 01 01
  kQBX71,    // FC 02 01
  kLater,    // FC 08 01, a later product with a header of its own
  kUnknown,  // 0xFC followed by other bytes
};

// What decoding a binary save gives.
struct BinarySaveText {
  // False when the file could not be framed at all; `error` says why.
  bool ok = false;
  BinarySaveVersion version = BinarySaveVersion::kNone;
  // The lines as the editor shows them.
  DecodedLines lines;
  // Indexes into `lines`, rising, of the lines written as a comment that
  // says what could not be read; each needs the user's attention.
  std::vector<size_t> undecodedLines;
  // Why the file was refused, naming the offset where that applies.
  std::string error;
};

// The version named by the first bytes of a file.
BinarySaveVersion BinarySaveVersionOf(std::string_view bytes);

// The product's name for messages and the head comment, such as
// "QuickBASIC 4.5" or "QuickBASIC Extended 7.1".
std::string BinarySaveVersionName(BinarySaveVersion version);

// True for the versions DecodeBinarySave reads.
bool IsReadableBinarySave(BinarySaveVersion version);

// Decodes a binary save of a readable version into its text.
BinarySaveText DecodeBinarySave(std::string_view bytes);

}  // namespace verto

#endif  // VERTO_QBSAVE_DECODER_H_
