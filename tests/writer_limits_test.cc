// The output line writer keeps every line it assembles within 240
// characters, over every fixture and sample program, under every switch set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/writer_check.h"

namespace verto::testing {
namespace {

namespace fs = std::filesystem;

// Collects the paths of the real programs to convert. Folders that do not exist are skipped, so
// the list may be empty and the caller has to check.
std::vector<fs::path> SamplePrograms() {
  fs::path source = fs::path(TestHome()).parent_path().parent_path();
  std::vector<fs::path> programs;
  for (const fs::path& folder : {source / "tests/fixtures", source / "tests/fixtures/fuzz",
                                 source / "examples"}) {
    // Iterating over a missing directory would throw and end the test.
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      // This listing does not descend, which is why the fuzz folder is named separately above.
      if (entry.is_regular_file()) programs.push_back(entry.path());
    }
  }
  fs::path sample = source.parent_path() / "shared/conformance";
  for (const char* group : {"cases", "generated"}) {
    if (!fs::is_directory(sample / group)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(sample / group)) {
      // The comparison is exact, so a file ending in ".bas" is not taken.
      if (entry.path().extension() == ".BAS") programs.push_back(entry.path());
    }
  }
  return programs;
}

// Runs every source under each of the five switch sets, the first of which is empty. The built
// lines come first, then the files from SamplePrograms.
TEST(WriterLimits, NoAssembledLineIsLongerThanTheLimit) {
  fs::path data = fs::path(TestHome()).parent_path().parent_path() / "data";
  KeywordTableTexts tables{ReadFileBytes(data / "pbonly.dat"), ReadFileBytes(data / "pbonlyfl.dat"),
                           ReadFileBytes(data / "Screen13.dat")};
  std::vector<std::vector<std::string>> switchSets = {
      {}, {"/SCREEN13"}, {"/QBGRAPHICS"}, {"/SCREEN13", "/QBGRAPHICS"}, {"/NOREGTYPE"}};
  // Lines of every length around the limit, to catch an off-by-one.
  std::string lengths;
  // The name, the literal and the remark each grow from 200 to 260 characters, so single pieces
  // cross the limit, not just their sum. In the last line, n = 238 makes the quote, blank and word
  // exactly 240 long, with the tail beyond.
  for (int n = 200; n <= 260; ++n) {
    lengths += "   X = " + std::string(static_cast<size_t>(n), 'a') + " + b: PRINT \"" +
               std::string(static_cast<size_t>(n), 'q') + "\" ' " + std::string(static_cast<size_t>(n), 'c') + "\r\n";
    lengths += "DATA " + std::string(static_cast<size_t>(n / 2), 'd') + "," +
               std::string(static_cast<size_t>(n), 'e') + ",1,2\r\n";
    lengths += "' " + std::string(static_cast<size_t>(n), 'w') + " tail\r\n";
  }
  // Indentations near and past the limit before short statements, a word
  // the conversion renames (its token keeps a blank after it) and a literal.
  std::string indented;
  // With 236 blanks FROM ends at column 240, with 238 it straddles the limit, and with 241 it
  // starts past it.
  for (size_t n : {220, 230, 233, 236, 238, 240, 241, 250, 300}) {
    const std::string blanks(n, ' ');
    for (const char* code :
         {"FROM", "X = 1: FROM = 2", "PRINT \"abc\"; FROM", "IF A THEN B = 1 ELSE C = 2"}) {
      indented += blanks + code + "\r\n";
    }
  }
  std::vector<std::pair<std::string, std::string>> sources{{"lines around the limit", lengths},
                                                           {"long indentations", indented}};
  for (const fs::path& program : SamplePrograms()) sources.push_back({program.string(), ReadFileBytes(program)});
  // Two sources are built above, so this demands at least one program from disk; otherwise missing
  // folders would go unnoticed.
  ASSERT_GT(sources.size(), 2u);
  for (const auto& [name, text] : sources) {
    for (const auto& switches : switchSets) {
      std::vector<std::string> overlong = OverlongWriterLines(text, switches, tables);
      // A failure names the source, the count and the first long line, then the remaining
      // combinations still run.
      EXPECT_TRUE(overlong.empty()) << name << ": " << overlong.size() << " lines, the first: "
                                    << (overlong.empty() ? "" : overlong[0]);
    }
  }
}

}  // namespace
}  // namespace verto::testing
