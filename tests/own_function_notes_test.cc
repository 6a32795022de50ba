// Notes on DIR$ and CURDIR$ as a program's own names: the places that
// make them the program's, and the uses that do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

std::string Note(const std::string& name) {
  return "'VERTO Ver 2 Comment: " + name + " is a PowerBASIC function; rename this program's own " +
         name + ".";
}

// A line that must write the notes for `names` and then itself.
LineCase Noted(const char* source, const Lines& names) {
  Lines notes;
  for (const std::string& name : names) notes.push_back(Note(name));
  return WithNotes(source, notes);
}

TEST(OwnFunctionNotes, DeclaredAssignedReadOrDefinedNamesAreNoted) {
  const Lines dir = {"DIR$"}, curdir = {"CURDIR$"};
  ExpectEachLine({
      Noted("DIR$ = \"C:\\\"", dir),
      Noted("let curdir$ = a$", curdir),
      Noted("IF a THEN Dir$ = b$ ELSE CURDIR$ = b$", {"DIR$", "CURDIR$"}),
      Noted("DIM DIR$", dir),
      Noted("REDIM CURDIR$(10)", curdir),
      // The note comes before the lines of the statement's own rewrite.
      {"STATIC a, DIR$",
       {Note("DIR$"), "'VERTO Ver 2 Comment: STATIC statement changed", "'STATIC a, DIR$",
        "STATIC a,  DIR$"}},
      {"COMMON SHARED CURDIR$",
       {Note("CURDIR$"), "' VERTO Ver 2 Comment: COMMON statement changed",
        "'  COMMON SHARED CURDIR$", "SHARED CURDIR$"}},
      Noted("INPUT \"Folder\"; DIR$", dir),
      Noted("INPUT #1, a$, CURDIR$", curdir),
      Noted("LINE INPUT dir$", dir),
      Noted("FUNCTION DIR$ (mask$)", dir),
      Noted("DECLARE FUNCTION CURDIR$ ()", curdir),
      Noted("DEF FN CURDIR$ = \"C:\"", curdir),
      Noted("DECLARE SUB ListDir (DIR$)", dir),
      Noted("SUB Show (a AS INTEGER, CURDIR$)", curdir),
      Noted("DEF FNpath$ (DIR$) = DIR$ + \"\\\"", dir),
  });
}

TEST(OwnFunctionNotes, CallsAndOtherUsesGetNone) {
  ExpectEachLine({
      {"PRINT DIR$", {"PRINT DIR$"}},
      {"f$ = DIR$(\"*.BAS\")", {"f$ = DIR$(\"*.BAS\")"}},
      {"READ DIR$", {"READ DIR$"}},
      {"SWAP DIR$, CURDIR$", {"SWAP DIR$, CURDIR$"}},
      {"DIM a(LEN(DIR$))", {"DIM a(LEN(DIR$))"}},
      {"DEF FNx = DIR$", {"DEF FNx = DIR$"}},
      {"SUB Show (a(), b) STATIC", {"SUB Show (a(), b) STATIC"}},
      {"INPUT \"DIR$\"; a$", {"INPUT \"DIR$\"; a$"}},
      {"DIR = 1: CURDIR% = 2", {"DIR = 1: CURDIR% = 2"}},
  });
}

TEST(OwnFunctionNotes, EachNameOnceInTheOrderOfItsFirstPlace) {
  ExpectEachLine({
      Noted("DIM CURDIR$, DIR$, CURDIR$", {"CURDIR$", "DIR$"}),
      Noted("DIR$ = CURDIR$", {"DIR$"}),
      Noted("DIM DIR$: DIM DIR$", {"DIR$", "DIR$"}),
  });
}

}  // namespace
}  // namespace verto::testing
