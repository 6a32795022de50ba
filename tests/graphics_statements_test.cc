// Screen-13 drawing statements as calls of the graphics library, and
// PALETTE and GET/PUT arrays for the other screen modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/test_run.h"

namespace verto::testing {
namespace {

using Case = LineCase;

// Converts `line` after SCREEN 13 under /SCREEN13.
Lines InScreen13(const std::string& line) {
  // SCREEN 13 must pass through the same context first, as it sets the mode the drawing rewrites
  // depend on. Its own output is dropped.
  TestRun run;
  run.ctx().run.screen13Option = true;
  ConvertLine(run.ctx(), "SCREEN 13");
  return ConvertLine(run.ctx(), line);
}

// Converts `line` after SCREEN 12 under /SCREEN13 /QBGRAPHICS.
Lines InOtherMode(const std::string& line) {
  // The option makes the converter follow SCREEN statements, and the graphics flag turns on the
  // PALETTE and array rewrites outside mode 13. SCREEN 0 would not do in place of SCREEN 12,
  // because these rewrites do not apply in mode 0.
  TestRun run;
  run.ctx().run.screen13Option = true;
  run.ctx().program.qbGraphics = true;
  ConvertLine(run.ctx(), "SCREEN 12");
  return ConvertLine(run.ctx(), line);
}

// The converter is passed in so that one table can run in both modes. Both converters build a new
// run per call, so no case sees the state of another.
void ExpectAll(const Case* begin, const Case* end, Lines (*convert)(const std::string&)) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->source);
    EXPECT_EQ(convert(c->source), c->expected);
  }
}

// Looks at the token before the line is written. In the finished line the same call has no leading
// blank and ends with a colon, as LineForms shows.
TEST(GraphicsStatements, CallTokenKeepsTheBlanksOfNameAndItems) {
  TestRun run;
  run.ctx().run.screen13Option = true;
  ConvertLine(run.ctx(), "SCREEN 13");
  std::vector<std::string> tokens = TokensOf(run.ctx(), "LINE (0,0)-(10,10), 4, B");
  ASSERT_FALSE(tokens.empty());
  // One blank stored in the name, one added before the coordinates; the
  // colour item keeps the blank it had.
  EXPECT_EQ(tokens[0], " BOX13  0,0,10,10, 4");
}

// The box letter and the style choose the routine: B gives BOX13, BF gives FILL13, B with a style
// gives PatternBOX13, and a style with BF or no letter gives Bline13. STEP adds its base, in
// parentheses if it is a compound expression: STEP(1, 1)-STEP(10, 10) gives 1 + LprX%, then 10 +
// (1 + LprX%). A call that begins its line ends with a colon; one after another statement gets
// none of its own.
TEST(GraphicsStatements, LineForms) {
  const Case cases[] = {
      {"LINE (0,0)-(10,10)", {"LINE13 0,0,10,10,ForeGround%:"}},
      {"LINE (0,0)-(10,10), 4", {"LINE13 0,0,10,10, 4:"}},
      {"LINE (1, 2)-(3, 4), 5", {"LINE13 1, 2,3, 4, 5:"}},
      {"LINE (0,0)-(10,10), 4, B", {"BOX13  0,0,10,10, 4:"}},
      {"LINE (0,0)-(10,10), 4, BF", {"FILL13 0,0,10,10, 4:"}},
      {"line (0,0)-(1,1), 2, bf", {"FILL13 0,0,1,1, 2:"}},
      {"LINE (0,0)-(9,9), , B", {"BOX13  0,0,9,9,ForeGround%:"}},
      {"LINE (0,0)-(9,9), 2, B, &HFF00", {"PattternBOX13 0,0,9,9, 2, &HFF00:"}},
      {"LINE (0,0)-(9,9), 2, , &HFF00", {"Bline13 0,0,9,9, 2, &HFF00:"}},
      {"LINE (0,0)-(9,9), 2, BF, &HFF00", {"Bline13 0,0,9,9, 2, &HFF00:"}},
      {"LINE -(5,5)", {"LINE13 LprX%,LprY%,5,5,ForeGround%:"}},
      {"LINE -(5,5), 3, B", {"BOX13  LprX%,LprY%,5,5, 3:"}},
      {"LINE STEP(1, 1)-STEP(10, 10), 3",
       {"LINE13 1 + LprX%, 1 + LprY%,10 + (1 + LprX%), 10 + (1 + LprY%), 3:"}},
      // A STEP second point after a written first point is relative to it.
      {"LINE (25, 25)-STEP(50, 50)", {"LINE13 25, 25,50 + 25, 50 + 25,ForeGround%:"}},
      {"LINE (x% - g, y% - g)-STEP(g * 2, g * 2), c, BF",
       {"FILL13 x% - g, y% - g,g * 2 + (x% - g), g * 2 + (y% - g), c:"}},
      {"LINE (0, 0)-STEP(9, 9), 2, B, &HFF00", {"PattternBOX13 0, 0,9 + 0, 9 + 0, 2, &HFF00:"}},
      {"LINE -STEP(5, 5)", {"LINE13 LprX%,LprY%,5 + LprX%, 5 + LprY%,ForeGround%:"}},
      {"X = 1: LINE (0,0)-(1,1)", {"X = 1: LINE13 0,0,1,1,ForeGround%"}},
      {"X = 1 : LINE (0,0)-(1,1) : Y = 2", {"X = 1 : LINE13 0,0,1,1,ForeGround%: Y = 2"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), InScreen13);
}

// An array without an index is passed as element 0, so A and A() both give A(0). A known action in
// any letter case becomes a constant in capitals, "and" giving %AND, and goes to PUTLOGIC13;
// another word is passed on as written. PUTLOGIC serves when the action is missing or a third item
// follows. A # marks the file form, which stays.
TEST(GraphicsStatements, GetAndPutForms) {
  const Case cases[] = {
      {"GET (0,0)-(9,9), A", {"GET13 0,0,9,9, A(0):"}},
      {"GET (0,0)-(9,9), A()", {"GET13 0,0,9,9, A(0):"}},
      {"GET (0,0)-(9,9), A(5)", {"GET13 0,0,9,9, A(5):"}},
      {"GET STEP(1,1)-(9,9), A", {"GET13 1 + LprX%,1 + LprY%,9,9, A(0):"}},
      {"GET (x, y)-STEP(w - 1, h - 1), A", {"GET13 x, y,w - 1 + x, h - 1 + y, A(0):"}},
      {"GET #1, 2, rec", {"GET #1, 2, rec"}},
      // Without an action QuickBASIC draws with XOR.
      {"PUT (x, y), A", {"PUTLOGIC x, y, A(0),%XOR:"}},
      {"PUT (x, y), A()", {"PUTLOGIC x, y, A(0),%XOR:"}},
      {"PUT (x, y), A, XOR", {"PUTLOGIC13 x, y, A(0),%XOR:"}},
      {"PUT (x, y), A(5), and", {"PUTLOGIC13 x, y, A(5),%AND:"}},
      {"PUT (x, y), A, or", {"PUTLOGIC13 x, y, A(0),%OR:"}},
      {"PUT (x, y), A, PReset", {"PUTLOGIC13 x, y, A(0),%PRESET:"}},
      {"PUT (x, y), A, pset", {"PUTLOGIC13 x, y, A(0),%PSET:"}},
      {"PUT (x, y), A, Blend", {"PUTLOGIC13 x, y, A(0), Blend:"}},
      // The action is compared as a whole word, never replaced inside one.
      {"PUT (x, y), A, XORX", {"PUTLOGIC13 x, y, A(0), XORX:"}},
      {"PUT STEP(1, 0), A", {"PUTLOGIC 1 + LprX%, 0 + LprY%, A(0),%XOR:"}},
      // With a third item the action stays as written.
      {"PUT (x, y), A(1), XOR, 9", {"PUTLOGIC x, y, A(1), XOR, 9:"}},
      {"PUT #1, , rec", {"PUT #1, , rec"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), InScreen13);
}

// The call wants the aspect before the angles, while the source has it after them: "20, 4, 0,
// 3.14, .5" becomes "20, 4, .5, 0, 3.14". Given angles select TRIGCIRCLE13. A missing colour
// becomes ForeGround% and a missing aspect 1, both written without a blank, while copied items
// keep theirs.
TEST(GraphicsStatements, CircleForms) {
  const Case cases[] = {
      {"CIRCLE (50,50), 20", {"CIRCLE13 50,50, 20,ForeGround%,1:"}},
      {"CIRCLE (50,50), 20, 4", {"CIRCLE13 50,50, 20, 4,1:"}},
      {"CIRCLE (50,50), 20, 4, , , .5", {"CIRCLE13 50,50, 20, 4, .5:"}},
      {"CIRCLE (50,50), 20, 4, 0, 3.14", {"TRIGCIRCLE13 50,50, 20, 4,1, 0, 3.14:"}},
      {"CIRCLE (50,50), 20, 4, 0, 3.14, .5", {"TRIGCIRCLE13 50,50, 20, 4, .5, 0, 3.14:"}},
      {"CIRCLE (50,50), 20, , 0, 1", {"TRIGCIRCLE13 50,50, 20,ForeGround%,1, 0, 1:"}},
      {"CIRCLE STEP(5, 5), 10", {"CIRCLE13 5 + LprX%, 5 + LprY%, 10,ForeGround%,1:"}},
      // Items after the aspect are dropped.
      {"CIRCLE (1,1), 2, 3, 4, 5, 6, 7", {"TRIGCIRCLE13 1,1, 2, 3,1, 4, 5:"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), InScreen13);
}

// The keyword stays as typed and gets 13 added, so "Preset" gives "Preset13", whereas "line" comes
// out in capitals. The missing colour depends on the keyword: ForeGround% for PSET, BackGround%
// for PRESET.
TEST(GraphicsStatements, PsetAndPresetKeepTheSourceKeywordToken) {
  const Case cases[] = {
      {"PSET (1,1)", {"PSET13 1,1,ForeGround%:"}},
      {"PRESET (1,1)", {"PRESET13 1,1,BackGround%:"}},
      {"PSET (1,1), 4", {"PSET13 1,1, 4:"}},
      {"PRESET (1,1), 4", {"PRESET13 1,1, 4:"}},
      {"pset (1,1)", {"pset13 1,1,ForeGround%:"}},
      {"Preset STEP(2, 0)", {"Preset13 2 + LprX%, 0 + LprY%,BackGround%:"}},
      // The keyword token written right after the ":" has no blank.
      {"X = 1:PSET (1,1)", {"X = 1:PSET13 1,1,ForeGround%"}},
      // A first coordinate in parentheses turns the statement into a CALL.
      {"PSET ((x), 5)", {"CALL  PSET13((x), 5,ForeGround%):"}},
      {"PSET (1,1) ' dot", {"PSET13 1,1,ForeGround%: ' dot"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), InScreen13);
}

// A missing border takes the fill colour, so a lone 3 is passed twice. A missing fill colour
// becomes ForeGround% and does not follow the border. A fourth item is dropped.
TEST(GraphicsStatements, PaintForms) {
  const Case cases[] = {
      {"PAINT (5,5)", {"PAINT13 5,5,ForeGround%,ForeGround%:"}},
      {"PAINT (5,5), 3", {"PAINT13 5,5, 3, 3:"}},
      {"PAINT (5,5), 3, 15", {"PAINT13 5,5, 3, 15:"}},
      {"PAINT (5,5), , 15", {"PAINT13 5,5,ForeGround%, 15:"}},
      {"PAINT (5,5), 3, 15, bg$", {"PAINT13 5,5, 3, 15:"}},
      {"PAINT STEP(1, 1), 2", {"PAINT13 1 + LprX%, 1 + LprY%, 2, 2:"}},
      {"PAINT (1,1) , 2", {"PAINT13 1,1, 2, 2:"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), InScreen13);
}

// COLOR13 gets exactly two colours: a missing one is filled in, a third is dropped. CLS 1 and CLS
// 2 must be left alone here, or the general rewrite could not name their part of the screen.
TEST(GraphicsStatements, ColorAndClsForms) {
  const Case cases[] = {
      {"COLOR 14", {"COLOR13 14,BackGround%"}},
      {"COLOR 14, 1", {"COLOR13 14, 1"}},
      {"COLOR 14, 1, 3", {"COLOR13 14, 1"}},
      {"COLOR , 1", {"COLOR13 ForeGround%, 1"}},
      {"color 2", {"COLOR13 2,BackGround%"}},
      {"CLS", {"CLS13 BackGround%"}},
      {"CLS 0", {"CLS13 BackGround%"}},
      {"CLS 5", {"CLS13 BackGround%"}},
      {"X = 1: CLS: Y = 2", {"X = 1: CLS13 BackGround%: Y = 2"}},
      // CLS 1 and CLS 2 are finished by the general rewrite.
      {"CLS 1", {"CLS GRAPHICS"}},
      {"CLS 2", {"CLS TEXT"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), InScreen13);
}

TEST(GraphicsStatements, PaletteForms) {
  const Case cases[] = {
      {"PALETTE", {"DEFAULTPALETTE"}},
      {"PALETTE USING P(0)", {"PALETTEUSINGQB P(0)"}},
      {"palette using p(0)", {"PALETTEUSINGQB p(0)"}},
      {"PALETTE 1, 63", {"PALETTEQB 1, 63"}},
      {"PALETTE: X = 1", {"DEFAULTPALETTE: X = 1"}},
  };
  // PALETTE is not tied to mode 13, so the same table must hold in both modes.
  ExpectAll(std::begin(cases), std::end(cases), InScreen13);
  ExpectAll(std::begin(cases), std::end(cases), InOtherMode);
}

// The statement itself stays between the two calls. ChangeArray gets the array with empty
// parentheses and the index as text: A(i + 1) gives "A(),i + 1". Empty or blank parentheses hold
// no index, so nothing is wrapped. An index in an item that is not looked at, like r(2) in "PUT
// #1, r(2), B", does not count.
TEST(GraphicsStatements, IndexedArrayOfGetAndPutIsWrappedInOtherModes) {
  const Case cases[] = {
      {"GET (0,0)-(9,9), A(5)", {"ChangeArray  A(),5: GET (0,0)-(9,9), A(5):RestoreArray"}},
      {"GET STEP(0,0)-(9,9), A(i + 1)",
       {"ChangeArray  A(),i + 1: GET STEP(0,0)-(9,9), A(i + 1):RestoreArray"}},
      {"GET (0,0)-(9,9), A", {"GET (0,0)-(9,9), A"}},
      {"GET (0,0)-(9,9), A()", {"GET (0,0)-(9,9), A()"}},
      {"GET (0,0)-(9,9), A( )", {"GET (0,0)-(9,9), A( )"}},
      // The graphics PUT names its array in the second item, like GET.
      {"PUT (5,5), A(5), PSET", {"ChangeArray  A(),5: PUT (5,5), A(5), PSET:RestoreArray"}},
      {"PUT (5,5), A(5)", {"ChangeArray  A(),5: PUT (5,5), A(5):RestoreArray"}},
      {"PUT (5,5), A, PSET", {"PUT (5,5), A, PSET"}},
      // The file forms: GET looks at its second item, PUT #n at its third.
      {"GET #1, 2, B(3)", {"GET #1, 2, B(3)"}},
      {"PUT #1, , B(3)", {"ChangeArray  B(),3: PUT #1, , B(3):RestoreArray"}},
      {"PUT #1, r(2), B", {"PUT #1, r(2), B"}},
      // Nothing of the screen-13 rewrites applies in another mode.
      {"LINE (0,0)-(5,5)", {"LINE (0,0)-(5,5)"}},
      {"PSET (1,1)", {"PSET (1,1)"}},
      {"CLS", {"CLS"}},
      {"COLOR 14", {"COLOR 14"}},
  };
  ExpectAll(std::begin(cases), std::end(cases), InOtherMode);
}

// A program's graphics lines under a set of switches, after the support
// lines that the switches ask for.
Lines Converted(const Lines& program, const Lines& switches) {
  return ConvertProgram(program, switches);
}

const Lines& kLibraryLines = GraphicsLibraryLines();

Lines WithLibraryLines(const Lines& program) {
  Lines lines = kLibraryLines;
  lines.insert(lines.end(), program.begin(), program.end());
  return lines;
}

// The statements stay, and each one adds its own note ahead of the line, in statement order, even
// when two notes are alike. For LINE INPUT the first character after the blanks decides: "#" means
// a file and no note.
TEST(GraphicsStatements, DrawWindowViewAndLineInputHaveNoScreen13FormAndAreNoted) {
  auto note = [](const std::string& word) {
    return "'VERTO Ver 2 Comment: " + word + " is not converted for SCREEN 13.";
  };
  const Case cases[] = {
      {"DRAW \"U10 R10\"", {note("DRAW"), "DRAW \"U10 R10\""}},
      {"window (0, 0)-(1, 1)", {note("WINDOW"), "window (0, 0)-(1, 1)"}},
      {"VIEW (10, 10)-(100, 100)", {note("VIEW"), "VIEW (10, 10)-(100, 100)"}},
      {"VIEW", {note("VIEW"), "VIEW"}},
      {"IF x THEN DRAW a$ ELSE WINDOW", {note("DRAW"), note("WINDOW"), "IF x THEN DRAW a$ ELSE WINDOW"}},
      // LINE INPUT reads the console, as INPUT does; LINE INPUT # a file.
      {"LINE INPUT a$", {note("LINE INPUT"), "LINE INPUT a$"}},
      {"line input \"Name\"; n$", {note("LINE INPUT"), "line input \"Name\"; n$"}},
      {"LINE INPUT; a$", {note("LINE INPUT"), "LINE INPUT; a$"}},
      {"IF k THEN LINE INPUT a$ ELSE LINE INPUT b$",
       {note("LINE INPUT"), note("LINE INPUT"), "IF k THEN LINE INPUT a$ ELSE LINE INPUT b$"}},
      {"LINE INPUT #1, a$", {"LINE INPUT #1, a$"}},
      {"LINE INPUT # f, a$: LINE INPUT ;b$",
       {note("LINE INPUT"), "LINE INPUT # f, a$: LINE INPUT ;b$"}},
      {"IF EOF(1) THEN x = 0 ELSE LINE INPUT #1, a$",
       {"IF EOF(1) THEN x = 0 ELSE LINE INPUT #1, a$"}},
      // VIEW PRINT has its text-window form.
      {"VIEW PRINT 5 TO 20", {"VIEW TEXT(1, 5)-(pbvScrnCols, 20) "}},
  };
  ExpectAll(std::begin(cases), std::end(cases), InScreen13);
  // Outside screen 13 they are left alone without a word.
  const Case elsewhere[] = {
      {"DRAW \"U10\"", {"DRAW \"U10\""}},
      {"VIEW (1, 1)-(2, 2)", {"VIEW (1, 1)-(2, 2)"}},
      {"LINE INPUT a$", {"LINE INPUT a$"}},
  };
  ExpectAll(std::begin(elsewhere), std::end(elsewhere), InOtherMode);
}

// SCREEN 13 in the source is not enough to start the rewrites, and without a switch no library
// lines are added either.
TEST(GraphicsConditions, WithoutScreen13SwitchNothingChanges) {
  Lines program = {"SCREEN 13", "LINE (0,0)-(5,5)", "LINE INPUT a$", "PALETTE", "CLS",
                   "c = POINT(1, 2)"};
  EXPECT_EQ(Converted(program, {}), program);
}

// With /SCREEN13 alone, PALETTE and the indexed GET stay plain after SCREEN 12, because the
// graphics flag they need is not set. The second SCREEN 13 starts the drawing rewrites again and
// adds no note.
TEST(GraphicsConditions, AnotherScreenModeEndsTheScreen13Rewrites) {
  EXPECT_EQ(
      Converted({"SCREEN 13", "PSET (1,1)", "SCREEN 12", "PSET (1,1)", "PALETTE",
                 "GET (0,0)-(9,9), A(5)", "SCREEN 13", "PSET (2,2)"},
                {"/SCREEN13"}),
      WithLibraryLines({"SCREEN13", "PSET13 1,1,ForeGround%:", kScreenModeNote, "SCREEN 12",
                        "PSET (1,1)", "PALETTE", "GET (0,0)-(9,9), A(5)", "SCREEN13",
                        "PSET13 2,2,ForeGround%:"}));
}

// Even with /QBGRAPHICS, PALETTE stays after SCREEN 0, while after SCREEN 12 it would become
// DEFAULTPALETTE: mode 0 counts as neither 13 nor another graphics mode.
TEST(GraphicsConditions, ScreenZeroEndsThemWithoutTheOtherModeRewrites) {
  EXPECT_EQ(
      Converted({"SCREEN 13", "SCREEN 0", "PSET (1,1)", "PALETTE"}, {"/SCREEN13", "/QBGRAPHICS"}),
      WithLibraryLines({"SCREEN13", kScreenModeNote, "SCREEN0", "PSET (1,1)", "PALETTE"}));
}

TEST(GraphicsConditions, ScreenDirectiveSetsTheModeAndDisappears) {
  EXPECT_EQ(Converted({"$SCREEN 13", "PSET (1,1)"}, {"/SCREEN13"}),
            WithLibraryLines({"PSET13 1,1,ForeGround%:"}));
  // Another mode turns on the rewrites for it, as /QBGRAPHICS does.
  EXPECT_EQ(Converted({"$SCREEN 12", "PSET (1,1)", "PALETTE 1, 2"}, {"/SCREEN13"}),
            WithLibraryLines({"PSET (1,1)", "PALETTEQB 1, 2"}));
  // Without /SCREEN13 the directive is kept like any other line and sets no mode.
  EXPECT_EQ(Converted({"$SCREEN 13", "PSET (1,1)"}, {}), Lines({"$SCREEN 13", "PSET (1,1)"}));
}

// The mode is followed only under /SCREEN13, so SCREEN 12 records nothing here and PALETTE and GET
// stay plain.
TEST(GraphicsConditions, QbGraphicsAloneWritesOnlyTheLibraryLines) {
  Lines program = {"SCREEN 12", "PALETTE 1, 63", "GET (0,0)-(9,9), A(5)", "LINE (0,0)-(5,5)"};
  EXPECT_EQ(Converted(program, {"/QBGRAPHICS"}), WithLibraryLines(program));
}

TEST(GraphicsProgram, Screen13DemoConvertsEndToEnd) {
  ScratchDir dir;
  dir.Write("STARS.BAS", Fixture("graphics_demo.BAS"));
  ProgramRun run = RunVerto(dir, {"/SCREEN13", "STARS.BAS"});
  ASSERT_EQ(run.status, 0) << run.err;
  Lines expected = CrLfLines(Fixture("graphics_demo.VRT"));
  // The kept result has @HOME@ where the output names the test's home directory, which depends on
  // the machine. The 6 is the length of that mark.
  for (std::string& line : expected) {
    size_t at = line.find("@HOME@");
    if (at != std::string::npos) line.replace(at, 6, TestHome());
  }
  Lines written = CrLfLines(dir.Read("STARS.VRT"));
  ASSERT_GT(written.size(), 1u);
  // This line is checked by shape only: 18 characters, an apostrophe first, a hyphen at index 3
  // and blanks at 11 and 12.
  EXPECT_TRUE(written[1].size() == 18 && written[1][0] == '\'' && written[1][3] == '-' &&
              written[1].substr(11, 2) == "  ")
      << written[1];
  // With its shape checked, the line takes the kept text, so the comparison below judges the other
  // lines.
  written[1] = expected[1];
  EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace verto::testing
