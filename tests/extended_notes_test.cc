// Notes on what only QuickBASIC Extended has: which statements get one,
// which note a statement gets, and where the note stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/name_table.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

// Builds the one comment line a test expects. The name is put in as given: ALIAS, CURRENCY, ISAM
// and STACK are expected in capitals even where the source has "alias" or "currency", while a
// string routine keeps the source's spelling, so "stringrelease desc" expects a note on
// stringrelease.
std::string Note(const std::string& what) {
  return "'VERTO Ver 2 Comment: " + what + " is QuickBASIC Extended only and is not converted.";
}

TEST(ExtendedNotes, EachKindIsNotedWhereItsWordsStand) {
  const std::string alias = Note("ALIAS"), currency = Note("CURRENCY"), isam = Note("ISAM"),
                    stack = Note("STACK");
  // The rows show what makes a word count: a type after AS, a name ending in "@", FOR ISAM in an
  // OPEN, a "#" file number after INSERT, UPDATE or DELETE. The word is also found after a ":" or
  // a THEN, and in any case.
  ExpectEachLine({
      WithNotes("DECLARE FUNCTION GetVal& ALIAS \"getval\" ()", {alias}),
      WithNotes("declare sub Init alias \"INIT\" (byval n as integer)", {alias}),
      WithNotes("DIM price AS CURRENCY", {currency}),
      WithNotes("TYPE Item: cost as currency: END TYPE", {currency}),
      WithNotes("PRINT cost@; \"total\"", {currency}),
      WithNotes("total@ = CCUR(x)", {currency}),
      WithNotes("m$ = mkc$(1) + STR$(CVC(a$))", {currency}),
      WithNotes("DEFCUR C", {currency}),
      WithNotes("OPEN \"shop.mdb\" FOR ISAM Item \"Items\" AS #1", {isam}),
      WithNotes("SEEKEQ #1, key$", {isam}),
      WithNotes("x = 1: MoveFirst #1", {isam}),
      WithNotes("INSERT #1, rec", {isam}),
      WithNotes("update #1, rec", {isam}),
      WithNotes("Retrieve  #2, rec", {isam}),
      WithNotes("IF EOF(1) THEN delete #1", {isam}),
      WithNotes("STACK", {stack}),
      WithNotes("stack 2048", {stack}),
      WithNotes("STACK &H2000", {stack}),
      WithNotes("CALL StringAssign(a, b, c, d)", {Note("StringAssign")}),
      WithNotes("stringrelease desc", {Note("stringrelease")}),
      // A statement that a string left open ends has no expression pass.
      WithNotes("PRINT cost@; \"open", {currency}),
  });
}

TEST(ExtendedNotes, TheSameWordsElsewhereGetNone) {
  // Each row lacks the context that makes its word count. "Insert = 5" and "DELETE x" have no "#"
  // after the word, STACK is assigned to or read instead of opening a statement of its own, and
  // text in quotes or after an apostrophe is passed over.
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
  // A statement can match several kinds or one kind several times and still gets one note. "UPDATE
  // #1, cost@" fits both ISAM and CURRENCY and yields CURRENCY alone; "total@ = price@ * CCUR(2)"
  // has three currency marks and yields one note.
  ExpectEachLine({
      // ALIAS before CURRENCY, CURRENCY before ISAM, ISAM before STACK.
      WithNotes("DECLARE FUNCTION f@ ALIAS \"f\" (a AS CURRENCY)", {Note("ALIAS")}),
      WithNotes("UPDATE #1, cost@", {currency}),
      WithNotes("total@ = price@ * CCUR(2)", {currency}),
      // Each statement of the line, and each THEN and ELSE part, has its own.
      WithNotes("a@ = 1: b@ = 2", {currency, currency}),
      WithNotes("IF a@ THEN b@ = 1 ELSE SEEKGT #1, k", {currency, currency, Note("ISAM")}),
  });
}

TEST(ExtendedNotes, WordsAreReadAsTheSourceWroteThem) {
  // A word of the keyword tables gets "249" before the note looks at it.
  TestRun run;
  // With CCUR in the table the line is renamed as well as noted, so both effects meet in a single
  // conversion.
  AddName("CCUR", run.ctx().run.pbOnlyNames, run.ctx().run.random);
  // The output has CCUR249, with the blank that a rename adds before "(", yet the note is still
  // the one for CURRENCY.
  EXPECT_EQ(ConvertLine(run.ctx(), "x = CCUR(1)"), (Lines{Note("CURRENCY"), "x = CCUR249 (1)"}));
}

TEST(ExtendedNotes, FieldsOfATypeBlockCountButThoseOfARegisterBlockGo) {
  TestRun run;
  // The note lands inside the block, directly above its field, so the TYPE line is already out
  // when the note is written.
  EXPECT_EQ(ConvertAll(run.ctx(), {"TYPE Item", "  price AS CURRENCY", "END TYPE"}),
            (Lines{"TYPE Item", Note("CURRENCY"), "  price AS CURRENCY", "END TYPE"}));
  // A RegType block is left out of the output whole. Its CURRENCY field must not leave a note
  // behind, since there would be no line for the note to refer to.
  EXPECT_EQ(ConvertAll(run.ctx(), {"TYPE RegType", "  ax AS CURRENCY", "END TYPE"}), Lines{});
}

TEST(ExtendedNotes, NotesStandAfterThePointerNotesAndBeforeTheStatementsOwnLines) {
  // The second row fixes the full order: the CURRENCY note first, then the DIR$ note, then the two
  // lines that keep the old SHARED statement, and last the rewritten statement.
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
  // The summary counts the notes and gives their lines, not those of the statements below them.
  EXPECT_NE(out.find("2 output lines need your attention, at lines 7, 9"), std::string::npos) << out;
}

}  // namespace
}  // namespace verto::testing
