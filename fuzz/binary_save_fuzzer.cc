// Feeds arbitrary words to the binary save decoder behind a valid header
// (see BinarySaveFromFuzzInput for the input's form) and stops on the first
// decoded file that breaks a property of decoded text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qbsave/decoder.h"
#include "support/binary_save_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes =
      verto::testing::BinarySaveFromFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string broken = verto::testing::BrokenDecodingProperty(verto::DecodeBinarySave(bytes), bytes.size());
  if (!broken.empty()) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
