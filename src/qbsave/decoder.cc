// The binary save decoder: for now it tells the versions apart and reads
// none of them.
#include "qbsave/decoder.h"

namespace verto {

BinarySaveVersion BinarySaveVersionOf(std::string_view bytes) {
  if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != 0xFC) {
    return BinarySaveVersion::kNone;
  }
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

bool IsReadableBinarySave(BinarySaveVersion version) {
  return version == BinarySaveVersion::kQB45 || version == BinarySaveVersion::kQBX71;
}

BinarySaveText DecodeBinarySave(std::string_view bytes) {
  BinarySaveText text;
  text.version = BinarySaveVersionOf(bytes);
  text.error = "binary saves are not read yet";
  return text;
}

}  // namespace verto
