// Inputs the fuzzer once broke the converter with: each still ends cleanly,
// and the writer keeps its lines within the limit, as the fuzz target asks
// (the copy of untouched lines is compared by the UntouchedLine tests).
#include <gtest/gtest.h>

#include <filesystem>

#include "run/binary_source.h"
#include "support/e2e.h"
#include "support/test_run.h"
#include "support/writer_check.h"

namespace verto::testing {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegression, EveryKeptInputEndsCleanly) {
  fs::path folder = fs::path(TestHome()).parent_path() / "fixtures/fuzz";
  const fs::path shipped = fs::path(TestHome()).parent_path().parent_path() / "data";
  const KeywordTableTexts tables{ReadFileBytes(shipped / "pbonly.dat"),
                                 ReadFileBytes(shipped / "pbonlyfl.dat"),
                                 ReadFileBytes(shipped / "Screen13.dat")};
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string data = ReadFileBytes(entry.path());
    if (data.empty()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++inputs;
    // The first byte chooses the switches, as in the fuzz target.
    std::vector<std::string> args;
    if (data[0] & 1) args.push_back("/SCREEN13");
    if (data[0] & 2) args.push_back("/QBGRAPHICS");
    if (data[0] & 4) args.push_back("/NOREGTYPE");
    const std::vector<std::string> switches = args;
    args.push_back("F.BAS");
    TestRun run;
    int status = run.Run(args, "F.BAS", data.substr(1));
    // A source in the binary save format (first byte 252), or one with a
    // NUL byte among its first bytes, is refused.
    bool binary = data.size() > 1 && static_cast<unsigned char>(data[1]) == 252;
    bool nul = !binary && data.find('\0', 1) < 1 + kTextCheckBytes;
    EXPECT_TRUE(status == 0 || status == 1 || ((binary || nul) && status == 2)) << status;
    EXPECT_EQ(run.files().files().count("F.VRT"), status == 0 ? 1u : 0u);
    EXPECT_EQ(run.files().files().count("InitZ973.Ini"), 0u);
    const std::vector<std::string> overlong = OverlongWriterLines(data.substr(1), switches, tables);
    EXPECT_TRUE(overlong.empty()) << overlong.size() << " lines over the limit, the first: ["
                                  << (overlong.empty() ? "" : overlong[0]) << "]";
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace verto::testing
