// Register-record fields as REG, and CALL INTERRUPT and INTERRUPTX.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

using Case = LineCase;

// Checks how single lines and whole programs that use DOS register records are converted: fields
// become REG reads or REG statements, and interrupt calls shrink to the interrupt number. The line
// tests first convert a DIM line and then the line under test in the same run, because the records
// the DIM declares are remembered there and decide which names count. This helper does so with
// inRegs and outRegs, and a new TestRun for each case keeps records from leaking between cases.
// The program tests compare complete output, including the equate lines written ahead of the
// program.
void ExpectAfterRecords(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->source);
    TestRun run;
    ConvertLine(run.ctx(), "DIM inRegs AS RegType, outRegs AS RegTypeX");
    EXPECT_EQ(ConvertLine(run.ctx(), c->source), c->expected);
  }
}

TEST(RegisterFields, BecomeRegReadsAndRegStatements) {
  // A field that is assigned to becomes a statement, "REG %AX, value"; a field that is read
  // becomes "REG(%AX)", and one line can hold both. Letter case is ignored in record and field
  // names. Subscripts in DIM and REDIM stay as written.
  const Case cases[] = {
      {"inRegs.ax = &H4C00", {"REG %AX, &H4C00"}},
      {"x = outRegs.flags AND 1", {"x = REG(%FLAGS) AND 1"}},
      // No blank before REG right after "(".
      {"IF (outRegs.ax) THEN PRINT \"err\"", {"IF (REG(%AX)) THEN PRINT \"err\""}},
      {"y=(inRegs.ax)", {"y=(REG(%AX))"}},
      {"inRegs.bx = outRegs.cx", {"REG %BX, REG(%CX)"}},
      {"inRegs.ax = inRegs.ax + 1", {"REG %AX, REG(%AX) + 1"}},
      {"x = inRegs.si + inRegs.di", {"x = REG(%SI) + REG(%DI)"}},
      {"PRINT inRegs.bp; outRegs.es; outRegs.ds", {"PRINT REG(%BP); REG(%ES); REG(%DS)"}},
      // Fields after one already rewritten, the second right after "(".
      {"x = f(inRegs.ax, (outRegs.bx)) + inRegs.cx", {"x = f(REG(%AX), (REG(%BX))) + REG(%CX)"}},
      {"inregs.Dx = 5", {"REG %DX, 5"}},
      {"INREGS.AX = 1", {"REG %AX, 1"}},
      {"IF x THEN inRegs.ax = 1", {"IF x THEN REG %AX, 1"}},
      {"x = 1: inRegs.cx = 2", {"x = 1: REG %CX, 2"}},
      // Only the ten register fields have a REG form.
      {"CALL Foo(inRegs)", {"CALL Foo(inRegs)"}},
      {"x = inRegs.junk", {"x = inRegs.junk"}},
      {"CALL Foo(inRegs, outRegs.ax)", {"CALL Foo(inRegs, REG(%AX))"}},
      {"x = otherRegs.ax", {"x = otherRegs.ax"}},
      {"DIM t(inRegs.cx)", {"DIM t(inRegs.cx)"}},
      {"REDIM t(inRegs.cx)", {"REDIM t(inRegs.cx)"}},
  };
  ExpectAfterRecords(std::begin(cases), std::end(cases));
}

TEST(RegisterFields, StatementsOfFewAndOfManyFields) {
  // A few fields are rewritten in place and many in one rebuild of the
  // statement: both give the same tokens, also right after "(".
  for (int n : {1, 7, 8, 9, 10, 16}) {
    // Even positions are a parenthesised inRegs.ax and odd ones a plain outRegs.bx. For n = 3 the
    // source is "x = 0 + (inRegs.ax) + outRegs.bx + (inRegs.ax)", so both spacings occur on either
    // side of the switch between the two methods.
    std::string source = "x = 0";
    std::string expected = "x = 0";
    for (int k = 0; k < n; ++k) {
      source += k % 2 == 0 ? " + (inRegs.ax)" : " + outRegs.bx";
      expected += k % 2 == 0 ? " + (REG(%AX))" : " + REG(%BX)";
    }
    SCOPED_TRACE(n);
    TestRun run;
    ConvertLine(run.ctx(), "DIM inRegs AS RegType, outRegs AS RegTypeX");
    EXPECT_EQ(ConvertLine(run.ctx(), source), (std::vector<std::string>{expected}));
  }
}

TEST(RegisterFields, OnlyTheRecordsNamesOfEveryLengthAreFields) {
  // Records are told from other names by their first character and their
  // length, a name of 31 characters or more sharing one length class.
  const std::string longRecord(40, 'q');
  // Has the length and first character of the record and differs in its last letter alone, so the
  // full names must be compared to tell them apart.
  const std::string longOther = std::string(39, 'q') + "z";
  // These lines are kept in named strings so that the c_str() pointers in the cases stay valid
  // while the loop runs.
  const std::string recordLine = longRecord + ".cx = 1";
  const std::string otherLine = longOther + ".cx = 1";
  // Its 31 characters fall in the same length class as the record's 40, and it must still not be
  // taken for it.
  const std::string shortLine = std::string(31, 'q') + ".cx = 1";
  // The near misses are one letter short (inReg), one letter long (inRegsX), and a name that
  // merely begins like the one-letter record i (iy).
  const Case cases[] = {
      {"inRegs.ax = 1", {"REG %AX, 1"}},
      {"inReg.ax = 1", {"inReg.ax = 1"}},
      {"inRegsX.ax = 1", {"inRegsX.ax = 1"}},
      {"i.ax = 1", {"REG %AX, 1"}},
      {"x = INREGS.BX + iy.bx", {"x = REG(%BX) + iy.bx"}},
      {recordLine.c_str(), {"REG %CX, 1"}},
      {otherLine.c_str(), {otherLine}},
      {shortLine.c_str(), {shortLine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    // Declares its own records, since the one-letter and the 40-character name are not among those
    // of ExpectAfterRecords.
    ConvertLine(run.ctx(), "DIM inRegs AS RegType, i AS RegType, " + longRecord + " AS RegType");
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

TEST(InterruptCall, EveryFormBecomesCallInterruptWithTheNumber) {
  // The first argument is kept and the rest are dropped. It ends at the first comma outside inner
  // parentheses, so f(1, 2) stays whole, and parentheses that belong to the number itself remain.
  // A missing CALL is added, an existing one keeps its letter case, and INTERRUPTX becomes
  // INTERRUPT.
  const Case cases[] = {
      {"CALL INTERRUPT(&H21, inRegs, outRegs)", {"CALL INTERRUPT &H21"}},
      {"CALL INTERRUPTX(&H10, inRegs, outRegs)", {"CALL INTERRUPT &H10"}},
      {"INTERRUPT(&H10, inRegs, outRegs)", {"CALL INTERRUPT &H10"}},
      {"CALL INTERRUPT(&H21)", {"CALL INTERRUPT &H21"}},
      // The number keeps the blank written before it.
      {"INTERRUPT &H21, inRegs, outRegs", {"CALL INTERRUPT  &H21"}},
      {"call interrupt(&h21, inRegs, outRegs)", {"call INTERRUPT &h21"}},
      {"CALL INTERRUPT(N + 1, inRegs, outRegs)", {"CALL INTERRUPT N + 1"}},
      {"CALL INTERRUPT(f(1, 2), inRegs, outRegs)", {"CALL INTERRUPT f(1, 2)"}},
      {"CALL INTERRUPT((&H20 + 1), inRegs, outRegs)", {"CALL INTERRUPT (&H20 + 1)"}},
      {"x = 1: CALL INTERRUPT(&H21, inRegs, outRegs): y = 2",
       {"x = 1: CALL INTERRUPT &H21: y = 2"}},
      {"IF x THEN INTERRUPT(&H21, inRegs, outRegs)", {"IF x THEN CALL INTERRUPT &H21"}},
  };
  ExpectAfterRecords(std::begin(cases), std::end(cases));
}

TEST(InterruptCall, ARegisterArgumentThatIsNoRecordIsNoted) {
  // Records of another type (a program's own TYPE) keep their fields: the
  // call loses them with its arguments.
  auto note = [](const std::string& routine, const std::string& name) {
    // The note is a comment line of its own before the call, with the routine in capitals however
    // the source wrote it.
    return "'VERTO Ver 2 Comment: " + routine + " record " + name +
           " is not a RegType or RegTypeX record: its fields are not made REG statements.";
  };
  // One note is given per call, even when two arguments qualify. In "(n), a(1), b.c, r" the number
  // is not a candidate, a(1) is more than a name, and b.c is reported, so r goes unmentioned.
  // Names inside the number, such as the x of f(1, x), do not count.
  const Case cases[] = {
      {"CALL INTERRUPT(&H21, regs, regs)", {note("INTERRUPT", "regs"), "CALL INTERRUPT &H21"}},
      {"interruptx &H33, Regs, regs", {note("INTERRUPTX", "Regs"), "CALL INTERRUPT  &H33"}},
      // The first one-name argument that is no recorded record.
      {"CALL INTERRUPT(&H21, inRegs, other%)", {note("INTERRUPT", "other%"), "CALL INTERRUPT &H21"}},
      {"CALL INTERRUPT((n), a(1), b.c, r)", {note("INTERRUPT", "b.c"), "CALL INTERRUPT (n)"}},
      {"CALL INTERRUPT(f(1, x), 0, y)", {note("INTERRUPT", "y"), "CALL INTERRUPT f(1, x)"}},
      // Named as the source wrote them, before the "249" of the tables.
      {"CALL INTERRUPT(&H21, Max%, x)", {note("INTERRUPT", "Max%"), "CALL INTERRUPT &H21"}},
      {"CALL INTERRUPT(&H21, count, count)", {"CALL INTERRUPT &H21"}},
      // Records, other items, or none.
      {"CALL INTERRUPT(&H21, inRegs, outRegs)", {"CALL INTERRUPT &H21"}},
      {"CALL INTERRUPT(&H21, 0, r(1))", {"CALL INTERRUPT &H21"}},
      {"CALL INTERRUPT(&H21)", {"CALL INTERRUPT &H21"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    // count is declared as a record here, so the case that passes it gets no note although the
    // name is also a reserved one.
    ConvertLine(run.ctx(), "DIM inRegs AS RegType, outRegs AS RegTypeX, count AS RegType");
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
  // Without the record rewrites there is nothing to note.
  EXPECT_EQ(ConvertProgram({"CALL INTERRUPT(&H21, regs, regs)"}, {"/NOREGTYPE"}),
            Lines{"CALL INTERRUPT &H21"});
}

// One equate for each of the ten register fields, in the exact lines and order that the converted
// program must begin with.
const Lines kEquates = {"%AX = 1 : %BX = 2 : %CX = 3 : %DX = 4",
                        "%SI = 5 : %DI = 6 : %BP = 7 : %DS = 8", "%ES = 9 : %FLAGS = 0"};

Lines WithEquates(const Lines& program) {
  Lines lines = kEquates;
  lines.insert(lines.end(), program.begin(), program.end());
  return lines;
}

TEST(InterruptCall, RecordsAndTheirTypesDisappearAndTheEquatesAreWritten) {
  // The TYPE block vanishes completely, but the DIM line loses just its record: n AS INTEGER was
  // declared beside it and must survive.
  EXPECT_EQ(
      ConvertProgram({"TYPE RegType", "  ax AS INTEGER", "END TYPE",
                      "DIM inRegs AS RegType, n AS INTEGER", "inRegs.ax = &H3000",
                      "CALL INTERRUPT(&H21, inRegs, inRegs)", "n = inRegs.ax"}),
      WithEquates({"DIM n AS INTEGER", "REG %AX, &H3000", "CALL INTERRUPT &H21", "n = REG(%AX)"}));
}

TEST(InterruptCall, ARecordNamedWithoutAFieldStillAsksForTheEquates) {
  // No field is rewritten here, yet the equates appear; the DIM line, left with nothing to
  // declare, is dropped.
  EXPECT_EQ(ConvertProgram({"DIM r AS RegType", "CALL Foo(r)"}), WithEquates({"CALL Foo(r)"}));
}

TEST(InterruptCall, RecordDeclaredInAProcedureCountsForLaterStatements) {
  // Records are not limited to the procedure that declares them: r.ax after END SUB is still
  // rewritten.
  EXPECT_EQ(ConvertProgram({"SUB Dos", "DIM r AS RegType", "END SUB", "r.ax = 1"}),
            WithEquates({"SUB Dos", "END SUB", "REG %AX, 1"}));
}

TEST(InterruptCall, NoRegTypeLeavesRecordsAndFieldsAlone) {
  // The switch covers the records, their fields and the equates, but not the call, which still
  // loses its register arguments. Comparing the full output also shows that no equate line was
  // added.
  Lines output = ConvertProgram({"DIM inRegs AS RegType", "inRegs.ax = 1", "x = inRegs.bx",
                                 "CALL INTERRUPT(&H21, inRegs, inRegs)"},
                                {"/NOREGTYPE"});
  EXPECT_EQ(output, Lines({"DIM inRegs AS RegType", "inRegs.ax = 1", "x = inRegs.bx",
                           "CALL INTERRUPT &H21"}));
}

}  // namespace
}  // namespace verto::testing
