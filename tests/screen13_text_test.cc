// PRINT and INPUT in screen mode 13 as PRINT13 and INPUT13 calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

using Case = SetupCase;

// Each case runs with /SCREEN13 after SCREEN 13.
void ExpectAll(const Case* begin, const Case* end) {
  // A case gives the setup lines, the statement and the output lines expected for it. A note is a
  // line of its own, so it stands as a separate string before the statement.
  ExpectAfterSetup(begin, end, 1, {"SCREEN 13"});
}

// The digit after an item comes from what follows it: 0 for ";", 1 for "," or the end of the
// statement. "PRINT 5; -1; (X)" therefore gives 0, 0, 1. Items that are not strings go through
// STR$. The blanks matter, as the text is compared exactly: the blank before an item in the source
// is kept, so ", B" gives "STR$( B)" but ",,B" gives "STR$(B)".
TEST(Screen13Print, OneCallPerItem) {
  const Case cases[] = {
      {{}, "PRINT", {"PRINT13\"\",1"}},
      {{}, "PRINT X", {"PRINT13 STR$( X),1:"}},
      {{}, "print x", {"PRINT13 STR$( x),1:"}},
      {{}, "PRINT \"A\";", {"PRINT13  \"A\",0:"}},
      {{}, "PRINT \"A\",", {"PRINT13  \"A\",1:"}},
      {{}, "PRINT A$, B", {"PRINT13  A$,1: PRINT13 STR$( B),1:"}},
      {{}, "PRINT 5; -1; (X)", {"PRINT13 STR$( 5),0: PRINT13 STR$( -1),0: PRINT13 STR$( (X)),1:"}},
      // Every item followed by ";" leaves the next one on its line.
      {{}, "PRINT \"Score: \"; s", {"PRINT13  \"Score: \",0: PRINT13 STR$( s),1:"}},
      {{}, "PRINT \"a\"; \"b\", c;", {"PRINT13  \"a\",0: PRINT13  \"b\",1: PRINT13 STR$( c),0:"}},
      {{}, "PRINT LEFT$(a$, 2)", {"PRINT13  LEFT$(a$, 2),1:"}},
      // An empty item makes no call.
      {{}, "PRINT A,,B", {"PRINT13 STR$( A),1: PRINT13 STR$(B),1:"}},
      {{}, "PRINT #1, A", {"PRINT #1, A"}},
      {{}, "PRINT #f, A", {"PRINT #f, A"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// One such item keeps the whole statement as it was, including items before it: "PRINT a$; spc(2);
// b" does not get a call for a$. The note goes above the complete line, even when the PRINT is its
// second statement. The file form gets no note.
TEST(Screen13Print, UsingTabAndSpcStayAsTheyAreWithANote) {
  const Case cases[] = {
      {{}, "PRINT USING \"###\"; x", {kFormattedPrintNote, "PRINT USING \"###\"; x"}},
      {{}, "PRINT TAB(5); a$", {kFormattedPrintNote, "PRINT TAB(5); a$"}},
      {{}, "PRINT a$; spc(2); b", {kFormattedPrintNote, "PRINT a$; spc(2); b"}},
      {{}, "x = 1: PRINT a,,SPC(1)", {kFormattedPrintNote, "x = 1: PRINT a,,SPC(1)"}},
      // The file form comes first; TAB inside an item is an expression.
      {{}, "PRINT #1, USING \"##\"; x", {"PRINT #1, USING \"##\"; x"}},
      {{}, "PRINT (TAB(5))", {"PRINT13 STR$( (TAB(5))),1:"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// The setup line decides whether a name without a suffix is a string. After DEFSTR S, S is passed
// as it is while t still needs STR$; the suffix in n$ is enough by itself.
TEST(Screen13Print, StringItemsAreToldFromDeclarationsAndDefaultTypes) {
  const Case cases[] = {
      {{"DEFSTR S"}, "PRINT S", {"PRINT13  S,1:"}},
      {{"DEFSTR S"}, "PRINT t", {"PRINT13 STR$( t),1:"}},
      {{"DIM n AS STRING"}, "PRINT n", {"PRINT13  n,1:"}},
      {{"DIM n AS STRING"}, "PRINT n$", {"PRINT13  n$,1:"}},
      // A fixed-length string is put in parentheses.
      {{"DIM f AS STRING * 5"}, "PRINT f", {"PRINT13 ( f),1:"}},
      {{"DIM f AS STRING * 5"}, "PRINT f; 1", {"PRINT13 ( f),0: PRINT13 STR$( 1),1:"}},
      {{"DIM n AS INTEGER"}, "PRINT n", {"PRINT13 STR$( n),1:"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// An item's call brings its own ":", and the separator from the source is kept after it. That is
// why "::" appears where another statement follows and a single ":" at the end of the line.
TEST(Screen13Print, LaterStatementOfALineKeepsItsSeparator) {
  const Case cases[] = {
      {{}, "X = 1: PRINT Y", {"X = 1: PRINT13 STR$( Y),1:"}},
      {{}, "X = 2: PRINT Y: Z = 3", {"X = 2: PRINT13 STR$( Y),1:: Z = 3"}},
      {{}, "PRINT A; : PRINT B", {"PRINT13 STR$( A),0:: PRINT13 STR$( B),1:"}},
      {{}, "IF a THEN PRINT a$", {"IF a THEN PRINT13  a$,1:"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// The prompt is printed with 0, so the input stays on its line. The separator after the prompt
// picks the question mark for all the variables: ";" gives "?" and "," gives "". In INPUT "X"; a$,
// b$ both calls get "?", although a comma stands before b$. A number is read into X9z3y1w9$ and
// converted with VAL before the next INPUT13 can overwrite that string.
TEST(Screen13Input, PromptThenOneCallPerVariable) {
  const Case cases[] = {
      {{},
       "INPUT \"Age\"; A",
       {"PRINT13 \"Age\",0: INPUT13 X9z3y1w9$,\"?\",1: A = VAL(X9z3y1w9$)"}},
      {{}, "INPUT \"Name\", N$", {"PRINT13 \"Name\",0: INPUT13 N$,\"\",1"}},
      {{},
       "INPUT \"X\", A, B$",
       {"PRINT13 \"X\",0: INPUT13 X9z3y1w9$,\"\",1: A = VAL(X9z3y1w9$): INPUT13 B$,\"\",1"}},
      {{}, "INPUT \"X\"; a$, b$", {"PRINT13 \"X\",0: INPUT13 a$,\"?\",1: INPUT13 b$,\"?\",1"}},
      // Separators with blanks before them.
      {{}, "INPUT \"N\" ; n$", {"PRINT13 \"N\",0: INPUT13 n$,\"?\",1"}},
      {{}, "INPUT \"N\" , a$ , b$", {"PRINT13 \"N\",0: INPUT13 a$,\"\",1: INPUT13 b$,\"\",1"}},
      {{}, "X = 1: INPUT \"N\"; n$", {"X = 1: PRINT13 \"N\",0: INPUT13 n$,\"?\",1"}},
      {{}, "INPUT #1, A", {"INPUT #1, A"}},
      // LINE INPUT has no screen-13 form: it stays, after its note.
      {{},
       "LINE INPUT a$",
       {"'VERTO Ver 2 Comment: LINE INPUT is not converted for SCREEN 13.", "LINE INPUT a$"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// Without a prompt the variables get "?". A semicolon right after INPUT turns the last argument
// from 1 to 0 and is separate from the one after a prompt: INPUT; "Name", n$ has 0 from the first
// and "" from the comma.
TEST(Screen13Input, WithoutPromptOrAfterSemicolon) {
  const Case cases[] = {
      {{}, "INPUT A, B$", {"INPUT13 X9z3y1w9$,\"?\",1: A = VAL(X9z3y1w9$): INPUT13 B$,\"?\",1"}},
      {{}, "X = 1: INPUT A", {"X = 1: INPUT13 X9z3y1w9$,\"?\",1: A = VAL(X9z3y1w9$)"}},
      // INPUT; stays on the line after the input.
      {{}, "INPUT; A$", {"INPUT13 A$,\"?\",0"}},
      {{}, "INPUT; n", {"INPUT13 X9z3y1w9$,\"?\",0: n = VAL(X9z3y1w9$)"}},
      {{}, "INPUT; \"Name\"; n$", {"PRINT13 \"Name\",0: INPUT13 n$,\"?\",0"}},
      {{}, "INPUT; \"Name\", n$", {"PRINT13 \"Name\",0: INPUT13 n$,\"\",0"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// A comma inside parentheses does not end a variable, so A(i, j + 1) makes one call. An element is
// told to be a string by the suffix before its parenthesis, as in n$(2). In the last case two
// adjacent literals form one expected line; a comma between them would make it two.
TEST(Screen13Input, ElementsAndFieldsAreOneVariableEach) {
  const Case cases[] = {
      {{}, "INPUT A(1)", {"INPUT13 X9z3y1w9$,\"?\",1: A(1) = VAL(X9z3y1w9$)"}},
      {{}, "INPUT A(i, j + 1)", {"INPUT13 X9z3y1w9$,\"?\",1: A(i, j + 1) = VAL(X9z3y1w9$)"}},
      {{},
       "INPUT r.x, n$(2)",
       {"INPUT13 X9z3y1w9$,\"?\",1: r.x = VAL(X9z3y1w9$): INPUT13 n$(2),\"?\",1"}},
      {{},
       "INPUT \"P\"; p.x, p.y",
       {"PRINT13 \"P\",0: INPUT13 X9z3y1w9$,\"?\",1: p.x = VAL(X9z3y1w9$): INPUT13 "
        "X9z3y1w9$,\"?\",1: p.y = VAL(X9z3y1w9$)"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// DEFSTR and DIM make a name without a suffix a string here as they do for PRINT, so s and w are
// read directly, without X9z3y1w9$ and VAL.
TEST(Screen13Input, StringVariablesAreToldFromDeclarationsAndDefaultTypes) {
  const Case cases[] = {
      {{"DEFSTR S"}, "INPUT s", {"INPUT13 s,\"?\",1"}},
      {{"DIM w AS STRING"}, "INPUT w", {"INPUT13 w,\"?\",1"}},
      // A fixed-length string is read like a number.
      {{"DIM f AS STRING * 5"}, "INPUT f", {"INPUT13 X9z3y1w9$,\"?\",1: f = VAL(X9z3y1w9$)"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace verto::testing
