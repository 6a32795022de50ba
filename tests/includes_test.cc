// Finding the file an $INCLUDE names, beside the file that includes it.
#include "run/includes.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace verto::testing {
namespace {

TEST(FindIncludeFile, BesideTheIncludingFileLetterCaseIgnored) {
  MemoryFileSystem files;
  files.files()["src/MAIN.BAS"] = "";
  files.files()["src/RelLib.bi"] = "";
  files.files()["src/lib/Mouse.BI"] = "";
  files.files()["TOP.BI"] = "";
  files.AddDirectory("src");
  files.AddDirectory("src/lib");
  files.AddSpecial("src/PIPE.BI", PathKind::kPipe);
  struct Case {
    const char* including;
    const char* name;
    const char* found;
  } cases[] = {
      {"src/MAIN.BAS", "RELLIB.BI", "src/RelLib.bi"},
      {"src/MAIN.BAS", "rellib.bi", "src/RelLib.bi"},
      {"src/MAIN.BAS", "LIB\\MOUSE.BI", "src/lib/Mouse.BI"},
      {"src/MAIN.BAS", "C:\\LIB\\MOUSE.BI", "src/lib/Mouse.BI"},  // a drive is no place here
      {"src/MAIN.BAS", "MISSING.BI", ""},
      {"src/MAIN.BAS", "TOP.BI", ""},  // not beside MAIN
      {"src/MAIN.BAS", "LIB", ""},     // a directory is no include
      {"src/MAIN.BAS", "PIPE.BI", ""},  // nor a named pipe, which would be waited on
      {"MAIN.BAS", "top.bi", "TOP.BI"},
      {"src/MAIN.BAS", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.including) + " names " + c.name);
    EXPECT_EQ(FindIncludeFile(files, c.including, c.name), c.found);
  }
}

}  // namespace
}  // namespace verto::testing
