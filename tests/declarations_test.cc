// What the declarations of a program record (declared strings, fixed-length
// strings, register records) and how DIM, REDIM, COMMON, SHARED and STATIC
// are rebuilt for PowerBASIC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/name_table.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

// The texts must match to the character: the COMMON and SHARED notes have a blank after the
// apostrophe, the STATIC note has none. The quoted source line after a note loses its indentation
// and follows "'  " for COMMON and SHARED, but a bare apostrophe for STATIC.
constexpr const char* kCommonNote = "' VERTO Ver 2 Comment: COMMON statement changed";
constexpr const char* kStaticNote = "'VERTO Ver 2 Comment: STATIC statement changed";
constexpr const char* kSharedNote = "' VERTO Ver 2 Comment: SHARED statement changed";

// The expected lines are the whole output in order. An empty list means that the statement leaves
// no line at all, while a list with one empty string means one empty line.
struct RebuildCase {
  Lines before;  // lines converted first, their output not checked
  const char* source;
  Lines expected;
};

// Each case gets a new TestRun, so names and procedure state from one case cannot reach the next.
// Lines such as "SUB Foo" in before put the converter inside a procedure first.
void ExpectRebuilds(const std::vector<RebuildCase>& cases) {
  for (const RebuildCase& c : cases) {
    // The check for an empty list must come first, since back() on an empty vector is undefined.
    SCOPED_TRACE(std::string(c.source) + (c.before.empty() ? "" : " after " + c.before.back()));
    TestRun run;
    ConvertAll(run.ctx(), c.before);
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

// A rebuilt DIM keeps arrays and typed scalars, and the SHARED line lists the names without bounds
// or types: "DIM SHARED a(10), b AS STRING, c" gives "DIM a(10), b AS STRING" and "SHARED a(),  b,
// c". The name lists add a blank after each comma to the one the name already carries, so four
// blanks before b(3) become five there. A plain DIM without register records is left as it is,
// untyped scalars included.
TEST(DeclarationRebuild, EachStatementGivesItsPowerBasicLines) {
  // COMMON gives a SHARED line with or without the word SHARED. A SHARED statement inside a
  // procedure only loses its types, with no DIM line, while STATIC moves the types of its scalars
  // to a DIM line of its own.
  ExpectRebuilds({
      {{}, "DIM a(10), b", {"DIM a(10), b"}},
      {{}, "DIM SHARED a(10), b", {"DIM a(10)", "SHARED a(),  b"}},
      {{}, "DIM SHARED a(10), b AS STRING, c", {"DIM a(10), b AS STRING", "SHARED a(),  b,  c"}},
      {{}, "  DIM SHARED a(1 TO 10) AS INTEGER", {"  DIM a(1 TO 10) AS INTEGER", "  SHARED a()"}},
      {{}, "REDIM SHARED a(n) AS STRING", {"REDIM a(n) AS STRING", "SHARED a()"}},
      {{}, "REDIM a(n)", {"REDIM a(n)"}},
      // A statement of plain scalars disappears; its SHARED line remains.
      {{}, "DIM SHARED a, b", {"SHARED a,  b"}},
      // Neighbours keep their place and their separators.
      {{}, "x = 1: DIM SHARED a(10), b: y = 2", {"x = 1: DIM a(10): y = 2", "SHARED a(),  b"}},
      {{}, "x = 1: DIM SHARED a, b: y = 2", {"x = 1: y = 2", "SHARED a,  b"}},
      {{}, "x = 1: DIM SHARED a(10), b ' note", {"x = 1: DIM a(10) ' note", "SHARED a(),  b"}},
      // Register records leave the list.
      {{}, "DIM regs AS RegType, x", {}},
      {{}, "DIM regs AS RegType, p(5), q AS Point", {"DIM p(5), q AS Point"}},
      {{}, "DIM SHARED a, regs AS RegType", {"SHARED a"}},
      {{}, "DIM SHARED regs AS RegType, a", {"SHARED a"}},
      // Blanks before a name stay in the name lists; before AS only the one
      // next to AS goes.
      {{}, "DIM SHARED a,    b(3)", {"DIM    b(3)", "SHARED a,     b()"}},
      {{}, "DIM SHARED   n   AS INTEGER, b", {"DIM   n   AS INTEGER", "SHARED   n  ,  b"}},
      {{},
       "COMMON SHARED n AS INTEGER, t()",
       {kCommonNote, "'  COMMON SHARED n AS INTEGER, t()", "DIM n AS INTEGER", "SHARED n,  t()"}},
      {{},
       "COMMON SHARED n AS INTEGER, t(), x",
       {kCommonNote, "'  COMMON SHARED n AS INTEGER, t(), x", "DIM n AS INTEGER", "SHARED n,  t(),  x"}},
      {{}, "COMMON a, b", {kCommonNote, "'  COMMON a, b", "SHARED a,  b"}},
      {{}, "COMMON regs AS RegType, a", {kCommonNote, "'  COMMON regs AS RegType, a", "SHARED a"}},
      // A named block takes no part in the items; the comment quotes it.
      {{},
       "COMMON SHARED /blk/ a, b AS INTEGER",
       {kCommonNote, "'  COMMON SHARED /blk/ a, b AS INTEGER", "DIM b AS INTEGER", "SHARED a,  b"}},
      {{}, "    COMMON /blk/ col()", {kCommonNote, "'  COMMON /blk/ col()", "    SHARED col()"}},
      // A list of records only leaves the empty SHARED line.
      {{}, "COMMON /blk/ regs AS RegType", {kCommonNote, "'  COMMON /blk/ regs AS RegType", ""}},
      {{}, "x = 1: COMMON /b/ n AS LONG: y = 2",
       {kCommonNote, "'  x = 1: COMMON /b/ n AS LONG: y = 2", "x = 1: DIM n AS LONG: y = 2", "SHARED n"}},
      // Without a second "/" there is no block name.
      {{}, "COMMON / a", {kCommonNote, "'  COMMON / a", "SHARED / a"}},
      {{"SUB Foo"}, "SHARED a, b", {kSharedNote, "'  SHARED a, b", "SHARED a,  b"}},
      {{"SUB Foo"},
       "  SHARED a(), s AS STRING",
       {kSharedNote, "'  SHARED a(), s AS STRING", "  SHARED a(),  s"}},
      {{},
       "STATIC a AS INTEGER, n AS LONG",
       {kStaticNote, "'STATIC a AS INTEGER, n AS LONG", "STATIC a,  n", "DIM a AS INTEGER,  n AS LONG"}},
      {{}, "STATIC b(5), c", {kStaticNote, "'STATIC b(5), c", "STATIC b(),  c"}},
      {{}, "STATIC c", {kStaticNote, "'STATIC c", "STATIC c"}},
      // The DIM line lists the typed scalars alone.
      {{},
       "STATIC b(5), a AS INTEGER",
       {kStaticNote, "'STATIC b(5), a AS INTEGER", "STATIC b(),  a", "DIM a AS INTEGER"}},
      {{},
       "  STATIC f(2), e AS INTEGER, g, h AS LONG",
       {kStaticNote, "'STATIC f(2), e AS INTEGER, g, h AS LONG", "  STATIC f(),  e,  g,  h",
        "  DIM e AS INTEGER,  h AS LONG"}},
      {{},
       "STATIC   n   AS INTEGER, m",
       {kStaticNote, "'STATIC   n   AS INTEGER, m", "STATIC   n  ,  m", "DIM   n   AS INTEGER"}},
  });
}

// The place of the SHARED line is fixed by the first declaration that needs it, and later ones add
// their names there. In the third STATIC case s opens the line before the STATIC, so z from the
// COMMON after it still joins s ahead of "DIM q AS LONG". Each COMMON or STATIC adds its own note
// and quotes the whole source line again, in statement order.
TEST(DeclarationRebuild, DeclarationsOfOneLineShareOneSharedLineInOrder) {
  ExpectRebuilds({
      {{},
       "DIM SHARED a(5): COMMON SHARED n AS INTEGER",
       {kCommonNote, "'  DIM SHARED a(5): COMMON SHARED n AS INTEGER", "DIM a(5): DIM n AS INTEGER",
        "SHARED a(),  n"}},
      {{}, "  DIM SHARED a(1): DIM SHARED b(2), c", {"  DIM a(1): DIM b(2)", "  SHARED a(),  b(),  c"}},
      // A STATIC's DIM line comes after a SHARED line made before it, and
      // before one made after it.
      {{},
       "DIM SHARED a(2): STATIC n AS INTEGER",
       {kStaticNote, "'DIM SHARED a(2): STATIC n AS INTEGER", "DIM a(2): STATIC n", "SHARED a()",
        "DIM n AS INTEGER"}},
      {{},
       "STATIC n AS INTEGER: DIM SHARED a(2)",
       {kStaticNote, "'STATIC n AS INTEGER: DIM SHARED a(2)", "STATIC n: DIM a(2)", "DIM n AS INTEGER",
        "SHARED a()"}},
      {{},
       "DIM SHARED s AS STRING: STATIC q AS LONG: COMMON z",
       {kStaticNote, "'DIM SHARED s AS STRING: STATIC q AS LONG: COMMON z", kCommonNote,
        "'  DIM SHARED s AS STRING: STATIC q AS LONG: COMMON z", "DIM s AS STRING: STATIC q", "SHARED s,  z",
        "DIM q AS LONG"}},
      // A SHARED line without names: alone it is the empty line, beside
      // another it adds nothing.
      {{}, "DIM SHARED regs AS RegType", {""}},
      {{}, "DIM SHARED a: DIM SHARED regs AS RegType", {"SHARED a"}},
      {{}, "DIM SHARED regs AS RegType: DIM SHARED a", {"SHARED a"}},
  });
}

// The declared-name tables, by name, for checking where a key went.
struct NamedTable {
  // Must be spelled as in the lists of the cases below, because the expected result is found by
  // comparing these strings. It also labels a failure.
  const char* name;
  // A pointer to member picks the table without tying the entry to one run, so each case can apply
  // it to its own program state.
  NameTable ProgramState::*table;
};
// Only the tables listed here are checked, so a new table of declared names needs an entry, or a
// key that wrongly lands in it goes unnoticed.
constexpr NamedTable kTables[] = {
    {"moduleStringNames", &ProgramState::moduleStringNames},
    {"procStringNames", &ProgramState::procStringNames},
    {"sharedStringNames", &ProgramState::sharedStringNames},
    {"moduleFixedStringNames", &ProgramState::moduleFixedStringNames},
    {"procFixedStringNames", &ProgramState::procFixedStringNames},
    {"sharedFixedStringNames", &ProgramState::sharedFixedStringNames},
};

// An AS STRING name goes to the module or the procedure table by where it stands, and SHARED in a
// DIM or REDIM at module level adds a second entry. Names that are strings through DEFSTR go to
// the module table even after "SUB Foo". DEFSTR does not apply where the name has a type character
// or an AS clause, so s$ and "s1 AS INTEGER" are recorded nowhere. With "DEFSTR A-C, X-Z", y1 is
// found through the second range.
TEST(DeclarationScan, RecordsEachNameInTheTablesOfItsKindAndScope) {
  struct Case {
    Lines before;
    const char* source;
    // Written in upper case, as the tables store it, and with the type character if the name has
    // one.
    const char* key;
    std::vector<std::string> tables;  // the tables that hold the key; none other does
  } cases[] = {
      {{}, "DIM a AS STRING", "A", {"moduleStringNames"}},
      {{"SUB Foo"}, "DIM a AS STRING", "A", {"procStringNames"}},
      {{"SUB Foo", "END SUB"}, "DIM a AS STRING", "A", {"moduleStringNames"}},
      {{}, "DIM SHARED a AS STRING", "A", {"moduleStringNames", "sharedStringNames"}},
      {{}, "REDIM SHARED a(5) AS STRING", "A", {"moduleStringNames", "sharedStringNames"}},
      {{}, "dim abc as string", "ABC", {"moduleStringNames"}},
      {{}, "DIM   q   AS STRING, r", "Q", {"moduleStringNames"}},
      {{}, "DIM b AS STRING * 20", "B", {"moduleFixedStringNames"}},
      {{"FUNCTION F%"}, "DIM b AS STRING * 20", "B", {"procFixedStringNames"}},
      {{}, "DIM SHARED f AS STRING * 8", "F", {"moduleFixedStringNames", "sharedFixedStringNames"}},
      {{}, "DIM a AS INTEGER, f AS STRING * 8", "F", {"moduleFixedStringNames"}},
      {{"SUB Foo"}, "STATIC s AS STRING", "S", {"procStringNames"}},
      {{"SUB Foo"}, "SHARED t AS STRING", "T", {"procStringNames"}},
      // COMMON SHARED loses SHARED before the scan: no shared entry.
      {{}, "COMMON SHARED c AS STRING", "C", {"moduleStringNames"}},
      {{}, "DIM n AS INTEGER", "N", {}},
      {{}, "DIM x", "X", {}},
      {{}, "DIM r AS Point", "R", {}},
      {{"DEFSTR S"}, "DIM s1", "S1", {"moduleStringNames"}},
      {{"DEFSTR S", "SUB Foo"}, "DIM s1", "S1", {"moduleStringNames"}},
      {{"DEFSTR A-C, X-Z"}, "DIM y1", "Y1", {"moduleStringNames"}},
      {{"DEFSTR S"}, "DIM s$", "S$", {}},
      {{"DEFSTR S"}, "DIM t1", "T1", {}},
      {{"DEFSTR S"}, "DIM s1 AS INTEGER", "S1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + (c.before.empty() ? "" : " after " + c.before.back()));
    TestRun run;
    ConvertAll(run.ctx(), c.before);
    // The output does not matter here; the line is converted for what it leaves in the tables.
    ConvertLine(run.ctx(), c.source);
    // Going through all the listed tables also catches a key stored in one table too many, which a
    // look at the expected table alone would miss.
    for (const NamedTable& t : kTables) {
      bool expected = false;
      for (const std::string& name : c.tables) expected = expected || name == t.name;
      // FindName gives 0 for a name that is not in the table. The .* operator binds less tightly
      // than the dots, so t.table is read first and then applied to program.
      EXPECT_EQ(FindName(c.key, run.ctx().program.*t.table) != 0, expected) << t.name;
    }
  }
}

// The lookup itself does not fold case, so "abc" finds nothing although the name was declared that
// way. Callers have to pass the key in upper case.
TEST(DeclarationScan, KeysAreStoredInUpperCase) {
  TestRun run;
  ConvertLine(run.ctx(), "dim abc as string");
  EXPECT_NE(FindName("ABC", run.ctx().program.moduleStringNames), 0);
  EXPECT_EQ(FindName("abc", run.ctx().program.moduleStringNames), 0);
}

// All lines go through one context, so the list of records builds up from line to line. It keeps
// the order of first declaration, in upper case and without array bounds: Low(3) is stored as LOW.
TEST(RegisterRecords, AreCollectedOnceEachAndRemovedFromTheDeclaration) {
  TestRun run;
  Context& ctx = run.ctx();
  // Nothing is left to print: regs goes because it is a register record, and x because the rebuilt
  // DIM drops plain scalars.
  EXPECT_EQ(ConvertLine(ctx, "DIM regs AS RegType, x"), Lines{});
  EXPECT_EQ(ctx.program.registerVariables.names(), (Lines{"REGS"}));
  // Declaring the same record again is removed from the output as before but must not add a second
  // REGS to the list.
  EXPECT_EQ(ConvertLine(ctx, "DIM regs AS RegType"), Lines{});
  EXPECT_EQ(ConvertLine(ctx, "DIM SHARED r2 AS RegTypeX, n"), (Lines{"SHARED n"}));
  // The type name is matched in any case, and an array of records is removed like a single one.
  EXPECT_EQ(ConvertLine(ctx, "dim Low(3) as regtype"), Lines{});
  EXPECT_EQ(ctx.program.registerVariables.names(), (Lines{"REGS", "R2", "LOW"}));
}

// The type after AS has to match as a whole word. A variable whose own name contains regtype, or a
// longer type such as RegTypes, does not make a record.
TEST(RegisterRecords, OnlyItemsOfTheRegisterTypesAreRecords) {
  struct Case {
    const char* source;
    Lines expected;
  } cases[] = {
      {"DIM SHARED myregtypes(10)", {"DIM myregtypes(10)", "SHARED myregtypes()"}},
      {"DIM regtype AS INTEGER, x", {"DIM regtype AS INTEGER, x"}},
      {"DIM x AS RegTypes", {"DIM x AS RegTypes"}},
      {"DIM regtypeCount", {"DIM regtypeCount"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
    // The output alone would not show a name recorded by mistake, which could change how later
    // statements with that name are converted.
    EXPECT_TRUE(run.ctx().program.registerVariables.empty());
  }
}

// The block name between the slashes must not keep the items after it from being scanned. The
// second line needs the same run: "regs.ax = 1" becomes a REG statement only because regs was
// recorded by the first.
TEST(RegisterRecords, ANamedCommonBlockDeclaresItsRecords) {
  TestRun run;
  ConvertLine(run.ctx(), "COMMON /blk/ regs AS RegType");
  EXPECT_EQ(run.ctx().program.registerVariables.names(), std::vector<std::string>{"REGS"});
  EXPECT_EQ(ConvertLine(run.ctx(), "regs.ax = 1"), Lines{"REG %AX, 1"});
}

// With the option no record is collected, so the first DIM is not rebuilt and keeps both regs and
// x. The second is split like other typed scalars into a DIM and a SHARED line, and the assignment
// to regs.ax passes through unchanged.
TEST(RegisterRecords, NoRegTypeScansThemLikeAnyOtherItem) {
  Lines out =
      ConvertProgram({"DIM regs AS RegType, x", "DIM SHARED r AS RegTypeX", "regs.ax = 1"}, {"/NOREGTYPE"});
  EXPECT_EQ(out, (Lines{"DIM regs AS RegType, x", "DIM r AS RegTypeX", "SHARED r", "regs.ax = 1"}));
}

}  // namespace
}  // namespace verto::testing
