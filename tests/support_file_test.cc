// The support lines at the head of the output file: header, notes and the
// fragments that the rewrites asked for, in their order.
// ("?\?)" is written for "??)", which would read as a trigraph.)
#include "run/support_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

const Lines& kLibraryLines = GraphicsLibraryLines();

bool IsDateLine(const std::string& line) {
  if (line.size() != 18 || line[0] != '\'') return false;
  const std::string shape = "'99-99-9999  99:99";
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = line[i] >= '0' && line[i] <= '9';
    if (shape[i] == '9' ? !digit : line[i] != shape[i]) return false;
  }
  return true;
}

TEST(SupportFile, EveryFragmentInItsOrder) {
  Lines whole =
      ConvertProgramWhole({"DIM r AS RegType", "p = VARPTR(a$)", "s = VARSEG(b$)",
                           "CALLPDSFAR Bar(c$)", "CALLQB Foo(d$)", "r.ax = 1", "CALL ABSOLUTE(o%)"},
                          {"/SCREEN13"});
  ASSERT_GT(whole.size(), 2u);
  EXPECT_TRUE(IsDateLine(whole[1])) << whole[1];
  whole[1] = "'<date>";
  Lines expected = {
      "'Converted by VERTO Version 2 from PROG.BAS",
      "'<date>",
      "",
      "$OPTION SIGNED ON",
      "OPTION BINARY BASE 1",
      // Notes, at the moment of the first change.
      "' VARPTR was possibly used on a string",
      "'",
      "'",
      "' VARSEG was possibly used on a string",
  };
  expected.insert(expected.end(), kLibraryLines.begin(), kLibraryLines.end());
  const Lines fragments = {
      "",
      "TYPE QbString",
      "     StringLen AS WORD",
      "     Address AS WORD",
      "END TYPE",
      "",
      "",
      "TYPE PdsString",
      "     StringAddressPtr AS WORD",
      "     StringSegmentPtr AS WORD",
      "     StringAddress AS WORD",
      "     StringSegment AS WORD",
      "END TYPE",
      "",
      "%AX = 1 : %BX = 2 : %CX = 3 : %DX = 4",
      "%SI = 5 : %DI = 6 : %BP = 7 : %DS = 8",
      "%ES = 9 : %FLAGS = 0",
  };
  expected.insert(expected.end(), fragments.begin(), fragments.end());
  // The converted program follows, then the routine.
  ASSERT_GT(whole.size(), expected.size());
  EXPECT_EQ(Lines(whole.begin(), whole.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(whole[expected.size()], "'VERTO Ver 2 Comment: VARPTR changed TO STRPTR.");
  const Lines& routine = AbsoluteRoutineLines();
  ASSERT_GT(whole.size(), routine.size());
  EXPECT_EQ(Lines(whole.end() - static_cast<long>(routine.size()), whole.end()), routine);
  EXPECT_EQ(*(whole.end() - static_cast<long>(routine.size()) - 1),
            "CALL QBABSOLUTE(BYVAL o%, BYVAL 0)");
}

TEST(SupportFile, NothingAskedLeavesTheHeaderAlone) {
  Lines whole = ConvertProgramWhole({"x = 1", "CALL Foo(x)"});
  ASSERT_EQ(whole.size(), 7u);
  EXPECT_EQ(whole[0], "'Converted by VERTO Version 2 from PROG.BAS");
  EXPECT_EQ(Lines(whole.begin() + 2, whole.end()),
            Lines({"", "$OPTION SIGNED ON", "OPTION BINARY BASE 1", "x = 1", "CALL Foo(x)"}));
}

TEST(SupportFile, LibraryLinesOnceForAnyReason) {
  struct Case {
    const char* name;
    Lines switches;
    Lines program;
    Lines converted;
  };
  const Case cases[] = {
      {"/SCREEN13", {"/SCREEN13"}, {"x = 1"}, {"x = 1"}},
      {"/QBGRAPHICS", {"/QBGRAPHICS"}, {"x = 1"}, {"x = 1"}},
      {"PCOPY", {}, {"PCOPY 1, 0"}, {"PAGECOPY 1, 0"}},
      {"$SCREEN of another mode", {"/SCREEN13"}, {"$SCREEN 12", "x = 1"}, {"x = 1"}},
      {"all of them", {"/SCREEN13", "/QBGRAPHICS"}, {"$SCREEN 1", "PCOPY 1, 0"}, {"PAGECOPY 1, 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines expected = kLibraryLines;
    expected.insert(expected.end(), c.converted.begin(), c.converted.end());
    EXPECT_EQ(ConvertProgram(c.program, c.switches), expected);
  }
}

TEST(SupportFile, LibraryLinesNameTheLibraryFolderInPlaceOfTheHome) {
  // The keyword tables still come from the home directory: the run works.
  Lines lines = ConvertProgram({"x = 1"}, {"/SCREEN13", "--library", "C:\\PB\\"});
  Lines expected = kLibraryLines;
  expected[2] = "$LINK \"C:\\PB\\SCREEN13\\SCREEN13.PBL\"";
  expected[3] = "$INCLUDE \"C:\\PB\\SCREEN13\\SCREEN13.bi\"";
  expected.push_back("x = 1");
  EXPECT_EQ(lines, expected);
}

TEST(SupportFile, StringTypesOnlyForTheirCalls) {
  Lines near = ConvertProgram({"CALLPDSNEAR Foo(a$)"});
  EXPECT_EQ(std::count(near.begin(), near.end(), "TYPE QbString"), 1);
  EXPECT_EQ(std::count(near.begin(), near.end(), "TYPE PdsString"), 0);
  Lines far = ConvertProgram({"CALLPDSFAR Foo(a$)"});
  EXPECT_EQ(std::count(far.begin(), far.end(), "TYPE QbString"), 0);
  EXPECT_EQ(std::count(far.begin(), far.end(), "TYPE PdsString"), 1);
  Lines numbers = ConvertProgram({"CALLQB Foo(a%)", "CALLPDSFAR Foo(b%)"});
  EXPECT_EQ(numbers,
            Lines({"'  CALLQB Foo(a%):", "Z9W2U1% = a%", "Z9W2U1?? = VARPTR(Z9W2U1%)",
                   "CALL Foo(BYVAL Z9W2U1?\?)", "'  CALLPDSFAR Foo(b%):", "CALL Foo(b%)"}));
}

}  // namespace
}  // namespace verto::testing
