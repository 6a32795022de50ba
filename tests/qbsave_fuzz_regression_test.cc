// The inputs the binary save fuzzer found, kept in tests/fixtures/fuzz-binary
// in the fuzzer's input form: each decodes with the properties intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "qbsave/decoder.h"
#include "support/binary_save_check.h"

namespace verto::testing {
namespace {

TEST(QbsaveFuzzRegression, EveryKeptInputDecodesWithThePropertiesIntact) {
  std::filesystem::path folder = std::filesystem::path(VERTO_SOURCE_DIR) / "tests/fixtures/fuzz-binary";
  size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream input;
    input << in.rdbuf();
    std::string bytes = BinarySaveFromFuzzInput(input.str());
    EXPECT_EQ(BrokenDecodingProperty(DecodeBinarySave(bytes), bytes.size()), "") << entry.path();
    ++seen;
  }
  EXPECT_GT(seen, 0u);
}

}  // namespace
}  // namespace verto::testing
