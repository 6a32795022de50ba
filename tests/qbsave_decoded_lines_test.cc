// The decoded lines kept in one CR LF text, as the printer builds them:
// lines added bare and with their CR LF read back the same, empty and long
// lines included, and the text is whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qbsave/decoded_lines.h"
#include "qbsave/layout.h"
#include "qbsave/text_buffer.h"

namespace verto::testing {
namespace {

TEST(QbsaveDecodedLines, LinesAddedBareAndEndedReadBackWithTheirText) {
  const std::string longLine(3000, 'x');  // past the printer's steps of room
  qbsave::PrintedText printed;
  EXPECT_FALSE(printed.EndsInEmptyLine());
  printed.Add("PRINT 1");
  printed.Add("");
  EXPECT_TRUE(printed.EndsInEmptyLine());
  // An ended line must lie in a TextBuffer, whose slack the copy reads.
  qbsave::TextBuffer ended;
  for (const std::string& line : {std::string("a = 1\r\n"), std::string("\r\n"), longLine + "\r\n",
                                  std::string("  b = 2\r\n")}) {
    ended.clear();
    ended.append(line);
    printed.AddEnded(ended.view());
  }
  EXPECT_FALSE(printed.EndsInEmptyLine());
  printed.Add("END");
  EXPECT_EQ(printed.size(), 7u);
  DecodedLines lines;
  EXPECT_TRUE(lines.empty());
  printed.MoveTo(lines);
  EXPECT_EQ(printed.size(), 0u);
  const std::vector<std::string> expected = {"PRINT 1", "", "a = 1", "", longLine, "  b = 2", "END"};
  EXPECT_EQ(lines.size(), expected.size());
  EXPECT_EQ(lines.Strings(), expected);
  EXPECT_TRUE(lines == expected);
  EXPECT_FALSE(lines == std::vector<std::string>(expected.begin(), expected.end() - 1));
  EXPECT_EQ(lines.back(), "END");
  size_t count = 0;
  for (std::string_view line : lines) EXPECT_EQ(line, expected[count++]);
  EXPECT_EQ(count, expected.size());
  const std::string text = "PRINT 1\r\n\r\na = 1\r\n\r\n" + longLine + "\r\n  b = 2\r\nEND\r\n";
  EXPECT_EQ(lines.text(), text);
  EXPECT_EQ(lines.TakeText(), text);
  EXPECT_TRUE(lines.empty());
  lines.Assign(text, {0, 9, 11, 18, 20, 3022, 3031});
  EXPECT_EQ(lines.Strings(), expected);
  EXPECT_EQ(lines.text(), text);
}

}  // namespace
}  // namespace verto::testing
