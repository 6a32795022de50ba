// The decoded lines kept in one CR LF text: lines added bare and with their
// CR LF read back the same, empty lines included, and the text is whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qbsave/decoded_lines.h"

namespace verto::testing {
namespace {

TEST(QbsaveDecodedLines, LinesAddedBareAndEndedReadBackWithTheirText) {
  DecodedLines lines;
  EXPECT_TRUE(lines.empty());
  lines.Add("PRINT 1");
  lines.Add("");
  lines.AddEnded("a = 1\r\n");
  lines.AddEnded("\r\n");
  lines.AddEnded("  b = 2\r\n");
  lines.Add("END");
  const std::vector<std::string> expected = {"PRINT 1", "", "a = 1", "", "  b = 2", "END"};
  EXPECT_EQ(lines.size(), expected.size());
  EXPECT_EQ(lines.Strings(), expected);
  EXPECT_TRUE(lines == expected);
  EXPECT_FALSE(lines == std::vector<std::string>(expected.begin(), expected.end() - 1));
  EXPECT_EQ(lines.back(), "END");
  size_t count = 0;
  for (std::string_view line : lines) EXPECT_EQ(line, expected[count++]);
  EXPECT_EQ(count, expected.size());
  const std::string text = "PRINT 1\r\n\r\na = 1\r\n\r\n  b = 2\r\nEND\r\n";
  EXPECT_EQ(lines.text(), text);
  EXPECT_EQ(lines.TakeText(), text);
  EXPECT_TRUE(lines.empty());
  lines.Assign(text, {0, 9, 11, 18, 20, 29});
  EXPECT_EQ(lines.Strings(), expected);
  EXPECT_EQ(lines.text(), text);
}

}  // namespace
}  // namespace verto::testing
