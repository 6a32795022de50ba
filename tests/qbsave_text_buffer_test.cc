// The decoder's quick test for control bytes in stored text: it must say
// yes for every byte below 0x0E at every place, whatever stands around it.
#include <gtest/gtest.h>

#include <string>

#include "qbsave/text_buffer.h"

namespace verto::qbsave {
namespace {

TEST(QbsaveTextBuffer, FindsEveryByteBelow0EAtEveryPlace) {
  for (char filler : {'a', ' ', '\x0E', '\x7F', '\x80', '\xFF'}) {
    for (size_t size = 0; size <= 24; ++size) {
      std::string text(size, filler);
      EXPECT_FALSE(MayHoldControlByte(text)) << size << " bytes of " << int(filler);
      for (size_t at = 0; at < size; ++at) {
        for (int byte = 0; byte < 256; ++byte) {
          std::string probe = text;
          probe[at] = static_cast<char>(byte);
          EXPECT_EQ(MayHoldControlByte(probe), byte < 0x0E) << "byte " << byte << " at " << at << " of " << size;
        }
      }
    }
  }
}

}  // namespace
}  // namespace verto::qbsave
