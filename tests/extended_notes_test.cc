// Notes on what only QuickBASIC Extended has: which statements get one,
// which note a statement gets, and where the note stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/name_table.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

std::string Note(const std::string& what) {
  return "'VERTO Ver 2 Comment: " + what + " is QuickBASIC Extended only and is not converted.";
}

TEST(ExtendedNotes, EachKindIsNotedWhereItsWordsStand) {
  const std::string alias = Note("ALIAS"), currency = Note("CURRENCY"), isam = Note("ISAM"),
                    stack = Note("STACK");
  ExpectEachLine({
      {"DECLARE FUNCTION GetVal& ALIAS \"getval\" ()",
       {alias, "DECLARE FUNCTION GetVal& ALIAS \"getval\" ()"}},
      {"declare sub Init alias \"INIT\" (byval n as integer)",
       {alias, "declare sub Init alias \"INIT\" (byval n as integer)"}},
      {"DIM price AS CURRENCY", {currency, "DIM price AS CURRENCY"}},
      {"TYPE Item: cost as currency: END TYPE", {currency, "TYPE Item: cost as currency: END TYPE"}},
      {"PRINT cost@; \"total\"", {currency, "PRINT cost@; \"total\""}},
      {"total@ = CCUR(x)", {currency, "total@ = CCUR(x)"}},
      {"m$ = mkc$(1) + STR$(CVC(a$))", {currency, "m$ = mkc$(1) + STR$(CVC(a$))"}},
      {"DEFCUR C", {currency, "DEFCUR C"}},
      {"OPEN \"shop.mdb\" FOR ISAM Item \"Items\" AS #1",
       {isam, "OPEN \"shop.mdb\" FOR ISAM Item \"Items\" AS #1"}},
      {"SEEKEQ #1, key$", {isam, "SEEKEQ #1, key$"}},
      {"x = 1: MoveFirst #1", {isam, "x = 1: MoveFirst #1"}},
      {"INSERT #1, rec", {isam, "INSERT #1, rec"}},
      {"update #1, rec", {isam, "update #1, rec"}},
      {"Retrieve  #2, rec", {isam, "Retrieve  #2, rec"}},
      {"IF EOF(1) THEN delete #1", {isam, "IF EOF(1) THEN delete #1"}},
      {"STACK", {stack, "STACK"}},
      {"stack 2048", {stack, "stack 2048"}},
      {"STACK &H2000", {stack, "STACK &H2000"}},
      {"CALL StringAssign(a, b, c, d)", {Note("StringAssign"), "CALL StringAssign(a, b, c, d)"}},
      {"stringrelease desc", {Note("stringrelease"), "stringrelease desc"}},
      // A statement that a string left open ends has no expression pass.
      {"PRINT cost@; \"open", {currency, "PRINT cost@; \"open"}},
  });
}

TEST(ExtendedNotes, TheSameWordsElsewhereGetNone) {
  ExpectEachLine({
      {"x = ALIAS + 1", {"x = ALIAS + 1"}},
      {"CURRENCY = 1", {"CURRENCY = 1"}},
      {"PRINT \"cost@ CCUR\"", {"PRINT \"cost@ CCUR\""}},
      {"x = 1 ' CCUR and cost@", {"x = 1 ' CCUR and cost@"}},
      {"OPEN \"f\" FOR INPUT AS #1: isam = 2", {"OPEN \"f\" FOR INPUT AS #1: isam = 2"}},
      // A QuickBASIC 4.5 program's own names.
      {"Insert = 5", {"Insert = 5"}},
      {"x = Update(1)", {"x = Update(1)"}},
      {"DELETE x", {"DELETE x"}},
      {"STACK = 5", {"STACK = 5"}},
      {"PRINT STACK", {"PRINT STACK"}},
      {"n = StringLength(a)", {"n = StringLength(a)"}},
  });
}

TEST(ExtendedNotes, OneNotePerStatementForTheFirstKindInOrder) {
  const std::string currency = Note("CURRENCY");
  ExpectEachLine({
      // ALIAS before CURRENCY, CURRENCY before ISAM, ISAM before STACK.
      {"DECLARE FUNCTION f@ ALIAS \"f\" (a AS CURRENCY)",
       {Note("ALIAS"), "DECLARE FUNCTION f@ ALIAS \"f\" (a AS CURRENCY)"}},
      {"UPDATE #1, cost@", {currency, "UPDATE #1, cost@"}},
      {"total@ = price@ * CCUR(2)", {currency, "total@ = price@ * CCUR(2)"}},
      // Each statement of the line, and each THEN and ELSE part, has its own.
      {"a@ = 1: b@ = 2", {currency, currency, "a@ = 1: b@ = 2"}},
      {"IF a@ THEN b@ = 1 ELSE SEEKGT #1, k",
       {currency, currency, Note("ISAM"), "IF a@ THEN b@ = 1 ELSE SEEKGT #1, k"}},
  });
}

TEST(ExtendedNotes, WordsAreReadAsTheSourceWroteThem) {
  // A word of the keyword tables gets "249" before the note looks at it.
  TestRun run;
  AddName("CCUR", run.ctx().pbOnlyNames, run.ctx().random);
  EXPECT_EQ(ConvertLine(run.ctx(), "x = CCUR(1)"), (Lines{Note("CURRENCY"), "x = CCUR249 (1)"}));
}

TEST(ExtendedNotes, FieldsOfATypeBlockCountButThoseOfARegisterBlockGo) {
  TestRun run;
  EXPECT_EQ(ConvertAll(run.ctx(), {"TYPE Item", "  price AS CURRENCY", "END TYPE"}),
            (Lines{"TYPE Item", Note("CURRENCY"), "  price AS CURRENCY", "END TYPE"}));
  EXPECT_EQ(ConvertAll(run.ctx(), {"TYPE RegType", "  ax AS CURRENCY", "END TYPE"}), Lines{});
}

TEST(ExtendedNotes, NotesStandAfterThePointerNotesAndBeforeTheStatementsOwnLines) {
  ExpectEachLine({
      {"p@ = VARPTR(a$)",
       {"'VERTO Ver 2 Comment: VARPTR changed TO STRPTR.", Note("CURRENCY"), "p@ = STRPTR(a$)"}},
      {"SHARED DIR$, p AS CURRENCY",
       {Note("CURRENCY"),
        "'VERTO Ver 2 Comment: DIR$ is a PowerBASIC function; rename this program's own DIR$.",
        "' VERTO Ver 2 Comment: SHARED statement changed", "'  SHARED DIR$, p AS CURRENCY",
        "SHARED DIR$,  p"}},
  });
}

TEST(ExtendedNotes, AreCountedAndListedAsNotes) {
  TestRun run;
  ASSERT_EQ(run.Run({"--notes", "P.BAS"}, "P.BAS", "x = 1\r\nDIM price AS CURRENCY\r\nSTACK 2048\r\n"), 0);
  const std::string out = run.console().out();
  EXPECT_NE(out.find("P.VRT:7: note: CURRENCY is QuickBASIC Extended only and is not converted. "
                     "[P.BAS:2]"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("P.VRT:9: note: STACK is QuickBASIC Extended only and is not converted. "
                     "[P.BAS:3]"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("2 output lines need your attention, at lines 7, 9"), std::string::npos) << out;
}

}  // namespace
}  // namespace verto::testing
