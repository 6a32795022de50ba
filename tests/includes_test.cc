// Finding the file an $INCLUDE names as QuickBASIC finds it, and where its
// converted form goes.
#include "run/includes.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace verto::testing {
namespace {

TEST(FindInclude, AsWrittenThenTrailingPartsUpToTheTopThenTheIncludeFolders) {
  MemoryFileSystem files;
  for (const char* dir : {"src", "src/lib", "src/inc", "src/inc/forms", "incs", "incs/sub"}) {
    files.AddDirectory(dir);
  }
  for (const char* file : {"src/MAIN.BAS", "src/RelLib.bi", "src/lib/Mouse.BI", "TOP.BI",
                           "src/inc/WINDOWS.BI", "src/inc/forms/X.BAS", "src/inc/forms/NEAR.BI",
                           "src/NEAR.BI", "incs/EXTRA.BI", "incs/sub/DEEP.BI", "src/lib/LIB"}) {
    files.files()[file] = "";
  }
  files.AddSpecial("src/PIPE.BI", PathKind::kPipe);
  const IncludeLookup tree{"src", {}};
  const IncludeLookup withDirs{"src", {"incs"}};
  using By = IncludeFoundBy;
  struct Case {
    const char* including;
    const char* name;
    const IncludeLookup& lookup;
    const char* found;
    By by;
  } cases[] = {
      {"src/MAIN.BAS", "RELLIB.BI", tree, "src/RelLib.bi", By::kAsWritten},
      {"src/MAIN.BAS", ".\\rellib.bi", tree, "src/RelLib.bi", By::kAsWritten},
      {"src/MAIN.BAS", "LIB\\MOUSE.BI", tree, "src/lib/Mouse.BI", By::kAsWritten},
      {"src/MAIN.BAS", "lib/mouse.bi", tree, "src/lib/Mouse.BI", By::kAsWritten},
      // A drive or a root: the longest trailing part, from the includer's
      // folder up to the top.
      {"src/MAIN.BAS", "C:\\LIB\\MOUSE.BI", tree, "src/lib/Mouse.BI", By::kTrailingPart},
      {"src/MAIN.BAS", "\\LIB\\MOUSE.BI", tree, "src/lib/Mouse.BI", By::kTrailingPart},
      {"src/inc/forms/X.BAS", "C:\\LEDGER\\INC\\WINDOWS.BI", tree, "src/inc/WINDOWS.BI",
       By::kTrailingPart},
      // The nearest folder first for one trailing part.
      {"src/inc/forms/X.BAS", "D:\\OLD\\NEAR.BI", tree, "src/inc/forms/NEAR.BI",
       By::kTrailingPart},
      // A relative path not found as written.
      {"src/inc/forms/X.BAS", "OLD\\WINDOWS.BI", tree, "src/inc/WINDOWS.BI", By::kTrailingPart},
      // The whole relative path from a parent folder.
      {"src/inc/forms/X.BAS", "WINDOWS.BI", tree, "src/inc/WINDOWS.BI", By::kTrailingPart},
      {"src/inc/forms/X.BAS", "lib\\MOUSE.BI", tree, "src/lib/Mouse.BI", By::kTrailingPart},
      // Not above the top.
      {"src/MAIN.BAS", "C:\\TOP.BI", tree, "", By::kNone},
      {"src/MAIN.BAS", "C:\\TOP.BI", IncludeLookup{"", {}}, "TOP.BI", By::kTrailingPart},
      // The include folders last: as written, then trailing parts.
      {"src/MAIN.BAS", "EXTRA.BI", withDirs, "incs/EXTRA.BI", By::kIncludeDir},
      {"src/MAIN.BAS", "SUB\\DEEP.BI", withDirs, "incs/sub/DEEP.BI", By::kIncludeDir},
      {"src/MAIN.BAS", "C:\\X\\DEEP.BI", withDirs, "", By::kNone},
      {"src/MAIN.BAS", "C:\\X\\EXTRA.BI", withDirs, "incs/EXTRA.BI", By::kIncludeDir},
      {"src/MAIN.BAS", "MISSING.BI", withDirs, "", By::kNone},
      {"src/MAIN.BAS", "LIB", tree, "", By::kNone},      // a folder is no include
      {"src/MAIN.BAS", "LIB\\LIB", tree, "src/lib/LIB", By::kAsWritten},
      {"src/MAIN.BAS", "PIPE.BI", tree, "", By::kNone},  // nor a pipe, which would be waited on
      {"src/MAIN.BAS", "", tree, "", By::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.including) + " names " + c.name);
    FoundInclude found = FindInclude(files, c.including, c.name, c.lookup);
    EXPECT_EQ(found.path, c.found);
    EXPECT_EQ(found.by, c.by);
  }
  // The warning names every folder looked in, once each, in order.
  FoundInclude missing = FindInclude(files, "src/inc/forms/X.BAS", "NONE.BI", withDirs);
  EXPECT_EQ(missing.searched,
            (std::vector<std::string>{"src/inc/forms", "src/inc", "src", "incs"}));
}

TEST(PlaceInclude, WhereTheConvertedIncludeGoesAndWhatTheLineThenNames) {
  using By = IncludeFoundBy;
  struct Case {
    const char* name;
    const char* found;
    By by;
    const char* includerOutput;
    const char* treeRoot;
    const char* output;
    const char* lineName;
  } cases[] = {
      // Relative paths that stay inside TO: at that path, the line as it is.
      {"inc\\LIB.BI", "src/inc/LIB.BI", By::kAsWritten, "/to/MAIN.BAS", "", "/to/inc/LIB.BI", ""},
      {"INC\\LIB.BI", "src/inc/lib.bi", By::kAsWritten, "/to/MAIN.BAS", "", "/to/inc/lib.bi", ""},
      {"..\\TOP.BI", "src/app/../TOP.BI", By::kAsWritten, "/to/app/APP.BAS", "src", "/to/TOP.BI",
       ""},
      // Out of TO: beside the includer's output, or at its mirrored place
      // in a tree; the line names it.
      {"..\\TOP.BI", "src/../TOP.BI", By::kAsWritten, "/to/MAIN.BAS", "", "/to/TOP.BI",
       "TOP.BI"},
      {"..\\..\\LIB\\X.BI", "a/b/../../LIB/X.BI", By::kAsWritten, "/to/b/M.BAS", "a",
       "/to/b/X.BI", "X.BI"},
      {"..\\X.BI", "a/b/../X.BI", By::kAsWritten, "/to/c/M.BAS", "a", "/to/X.BI", ""},
      {"C:\\LEDGER\\INC\\WINDOWS.BI", "src/inc/WINDOWS.BI", By::kTrailingPart,
       "/to/inc/forms/X.BAS", "src", "/to/inc/WINDOWS.BI", "..\\WINDOWS.BI"},
      {"D:\\OLD\\NEAR.BI", "src/inc/NEAR.BI", By::kTrailingPart, "/to/inc/X.BAS", "src",
       "/to/inc/NEAR.BI", "NEAR.BI"},
      {"C:\\LIB\\WIN.BI", "src/lib/WIN.BI", By::kTrailingPart, "/to/MAIN.BAS", "",
       "/to/WIN.BI", "WIN.BI"},
      {"\\LIB.BI", "incs/LIB.BI", By::kIncludeDir, "/to/a/P.BAS", "src", "/to/a/LIB.BI",
       "LIB.BI"},
      // Found elsewhere under the name the line gives: the line stays.
      {"LIB.BI", "incs/LIB.BI", By::kIncludeDir, "/to/a/P.BAS", "src", "/to/a/LIB.BI", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " found as " + c.found);
    FoundInclude found;
    found.path = c.found;
    found.by = c.by;
    IncludePlace place = PlaceInclude(c.name, found, c.includerOutput, "/to", c.treeRoot);
    EXPECT_EQ(place.output, c.output);
    EXPECT_EQ(place.lineName, c.lineName);
  }
}

TEST(IncludeNameOf, TheMetacommandLinesOfASourceThatNameAnInclude) {
  struct Case {
    const char* line;
    const char* name;
  } cases[] = {
      {"'$INCLUDE: 'lib.bi'", "LIB.BI"},
      {"  ' $include: \"C:\\QB\\X.BI\" ' comment", "C:\\QB\\X.BI"},
      {"REM $INCLUDE: 'A.BI'", "A.BI"},
      {"rem $INCLUDE: 'A.BI'", "A.BI"},
      {"REMARK $INCLUDE: 'A.BI'", ""},
      {"'$INCLUDE: 'QB.BI'", ""},
      {"'$INCLUDE: 'qbx.bi'", ""},
      {"PRINT \"'$INCLUDE: 'A.BI'\"", ""},
      {"'$DYNAMIC", ""},
      {"'$INCLUDE", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IncludeNameOf(c.line), c.name) << c.line;
}

TEST(IncludePaths, NormalAndRelativeForms) {
  EXPECT_EQ(NormalPath("a/./b//c/../d"), "a/b/d");
  EXPECT_EQ(NormalPath("../a/../../b"), "../../b");
  EXPECT_EQ(NormalPath("/x/../../y"), "/y");
  EXPECT_EQ(NormalPath("."), "");
  EXPECT_TRUE(PathIsInside("/to/a", "/to"));
  EXPECT_FALSE(PathIsInside("/top/a", "/to"));
  EXPECT_TRUE(PathIsInside("a/b", ""));
  EXPECT_FALSE(PathIsInside("../b", ""));
  EXPECT_EQ(RelativeDosPath("/to/a/b", "/to/c/X.BI"), "..\\..\\c\\X.BI");
  EXPECT_EQ(RelativeDosPath("/to", "/to/X.BI"), "X.BI");
  EXPECT_EQ(RelativeDosPath("/to/X.BI", "/to/X.BI/X.BI"), "X.BI");
}

}  // namespace
}  // namespace verto::testing
