// Calls marked CALLQB, CALLPDSNEAR and CALLPDSFAR, rebuilt as plain CALLs
// with copies, descriptor records and pointers prepared before them.
// ("?\?)" is written for "??)", which would read as a trigraph.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_run.h"

namespace verto::testing {
namespace {

using Case = SetupCase;

void ExpectAll(const Case* begin, const Case* end) { ExpectAfterSetup(begin, end); }

// The six lines that pass argument n through a QbString record.
Lines QbString(const std::string& n, const std::string& copy, const std::string& arg) {
  const std::string p = "Z9W2U" + n;
  return {copy + " = " + arg,
          "DIM " + p + "295 AS QbString",
          p + "296?? = STRPTR(" + copy + ")",
          p + "295.StringLen = LEN(" + copy + ")",
          p + "295.Address = " + p + "296??",
          p + "296?? = VARPTR(" + p + "295)"};
}

// The eight lines that pass argument n through a PdsString record.
Lines PdsString(const std::string& n, const std::string& arg) {
  const std::string p = "Z9W2U" + n;
  const std::string copy = p + "$";
  return {copy + " = " + arg,
          "DIM " + p + "295 AS PdsString",
          copy + " = MKI$(LEN(" + copy + ")) + " + copy,
          p + "296?? = VARPTR(" + p + "295)",
          p + "295.StringAddressPtr = " + p + "296?? + 4",
          p + "295.StringSegmentPtr = " + p + "296?? + 6",
          p + "295.StringSegment = STRSEG(" + copy + ")",
          p + "295.StringAddress = STRPTR(" + copy + ")"};
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines lines;
  for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

TEST(ForeignCall, WorkedExampleByteForByte) {
  TestRun run;
  ASSERT_EQ(run.Run({"PROG.BAS"}, "PROG.BAS", "CALLQB Foo(a$, b%)\r\n"), 0);
  std::string written = run.files().files()["PROG.VRT"];
  size_t afterHeader = 0;
  for (int line = 0; line < 5; ++line) afterHeader = written.find("\r\n", afterHeader) + 2;
  EXPECT_EQ(written.substr(afterHeader),
            "\r\n"
            "TYPE QbString\r\n"
            "     StringLen AS WORD\r\n"
            "     Address AS WORD\r\n"
            "END TYPE\r\n"
            "\r\n"
            "'  CALLQB Foo(a$, b%):\r\n"
            "Z9W2U1$ = a$\r\n"
            "DIM Z9W2U1295 AS QbString\r\n"
            "Z9W2U1296?? = STRPTR(Z9W2U1$)\r\n"
            "Z9W2U1295.StringLen = LEN(Z9W2U1$)\r\n"
            "Z9W2U1295.Address = Z9W2U1296??\r\n"
            "Z9W2U1296?? = VARPTR(Z9W2U1295)\r\n"
            "Z9W2U2% = b%\r\n"
            "Z9W2U2?? = VARPTR(Z9W2U2%)\r\n"
            "CALL Foo(BYVAL Z9W2U1296??, BYVAL Z9W2U2?\?)\r\n");
}

TEST(ForeignCall, CallQbArguments) {
  const Case cases[] = {
      {{},
       "CALLQB Foo(x&)",
       {"'  CALLQB Foo(x&):", "Z9W2U1& = x&", "Z9W2U1?? = VARPTR(Z9W2U1&)",
        "CALL Foo(BYVAL Z9W2U1?\?)"}},
      {{},
       "CALLQB Foo(5)",
       {"'  CALLQB Foo(5):", "Z9W2U1 = 5", "Z9W2U1?? = VARPTR(Z9W2U1)",
        "CALL Foo(BYVAL Z9W2U1?\?)"}},
      // Pointer expressions are passed through a WORD, as split (untrimmed).
      {{},
       "CALLQB Foo(VARPTR(x%))",
       {"'  CALLQB Foo(VARPTR(x%)):", "Z9W2U1?? = VARPTR(x%)", "CALL Foo(BYVAL Z9W2U1?\?)"}},
      {{},
       "CALLQB Foo(a%, VarPtr(x%))",
       {"'  CALLQB Foo(a%, VarPtr(x%)):", "Z9W2U1% = a%", "Z9W2U1?? = VARPTR(Z9W2U1%)",
        "Z9W2U2?? =  VarPtr(x%)", "CALL Foo(BYVAL Z9W2U1??, BYVAL Z9W2U2?\?)"}},
      {{},
       "CALLQB Foo(SADD(a$))",
       {"'  CALLQB Foo(SADD(a$)):", "Z9W2U1?? =  STRPTR(a$)", "CALL Foo(BYVAL Z9W2U1?\?)"}},
      {{},
       "CALLQB Foo(varseg(x%))",
       {"'  CALLQB Foo(varseg(x%)):", "Z9W2U1?? = varseg(x%)", "CALL Foo(BYVAL Z9W2U1?\?)"}},
      {{}, "CALLQB Foo(BYVAL n%)", {"'  CALLQB Foo(BYVAL n%):", "CALL Foo(BYVAL n%)"}},
      {{},
       "CALLQB Foo(byval n%, m%)",
       {"'  CALLQB Foo(byval n%, m%):", "Z9W2U2% = m%", "Z9W2U2?? = VARPTR(Z9W2U2%)",
        "CALL Foo(byval n%, BYVAL Z9W2U2?\?)"}},
      // A string by value: the message, and the argument as written.
      {{},
       "CALLQB Foo(BYVAL a$, n%)",
       {"'  CALLQB Foo(BYVAL a$, n%):", "Illegal to Pass A String By Value !", "Z9W2U2% = n%",
        "Z9W2U2?? = VARPTR(Z9W2U2%)", "CALL Foo(BYVAL a$, BYVAL Z9W2U2?\?)"}},
      {{"DEFSTR S"},
       "CALLQB Foo(s)",
       Join({{"'  CALLQB Foo(s):"},
             QbString("1", "Z9W2U1$", "s"),
             {"CALL Foo(BYVAL Z9W2U1296?\?)"}})},
      // A quoted literal is a string.
      {{},
       "CALLQB Foo(\"hi\")",
       Join({{"'  CALLQB Foo(\"hi\"):"},
             QbString("1", "Z9W2U1$", "\"hi\""),
             {"CALL Foo(BYVAL Z9W2U1296?\?)"}})},
      // A declared fixed-length string is a string only by another test.
      {{"DIM f AS STRING * 10"},
       "CALLQB Foo(f)",
       {"'  CALLQB Foo(f):", "Z9W2U1! = f", "Z9W2U1?? = VARPTR(Z9W2U1!)",
        "CALL Foo(BYVAL Z9W2U1?\?)"}},
      {{"DIM f AS STRING * 10"},
       "CALLQB Foo(f$)",
       Join({{"'  CALLQB Foo(f$):"},
             QbString("1", "Z9W2U1$", "f$"),
             {"CALL Foo(BYVAL Z9W2U1296?\?)"}})},
      // Empty arguments stay empty in their places and emit nothing.
      {{},
       "CALLQB Foo(a%, , b%)",
       {"'  CALLQB Foo(a%, , b%):", "Z9W2U1% = a%", "Z9W2U1?? = VARPTR(Z9W2U1%)", "Z9W2U3% = b%",
        "Z9W2U3?? = VARPTR(Z9W2U3%)", "CALL Foo(BYVAL Z9W2U1??, , BYVAL Z9W2U3?\?)"}},
      {{}, "CALLQB Foo()", {"'  CALLQB Foo():", "CALL Foo()"}},
      // The keyword in any case; the converted line keeps its indentation,
      // the emitted lines have none.
      {{},
       "  callqb Foo(x%)",
       {"'  callqb Foo(x%):", "Z9W2U1% = x%", "Z9W2U1?? = VARPTR(Z9W2U1%)",
        "  CALL Foo(BYVAL Z9W2U1?\?)"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(ForeignCall, PdsNearPassesOnlyStringsThroughRecords) {
  const Case cases[] = {
      // A middle argument passed as written keeps its blank.
      {{},
       "CALLPDSNEAR Foo(a$, n%, b$)",
       Join({{"'  CALLPDSNEAR Foo(a$, n%, b$):"},
             QbString("1", "Z9W2U1$", "a$"),
             QbString("3", "Z9W2U3$", "b$"),
             {"CALL Foo(BYVAL Z9W2U1296??,  n%, BYVAL Z9W2U3296?\?)"}})},
      {{},
       "CALLPDSNEAR Foo(BYVAL n%, VARPTR(x%))",
       {"'  CALLPDSNEAR Foo(BYVAL n%, VARPTR(x%)):", "CALL Foo(BYVAL n%, VARPTR(x%))"}},
      {{},
       "CALLPDSNEAR Foo(\"hi\")",
       Join({{"'  CALLPDSNEAR Foo(\"hi\"):"},
             QbString("1", "Z9W2U1$", "\"hi\""),
             {"CALL Foo(BYVAL Z9W2U1296?\?)"}})},
      {{"DIM f AS STRING * 10"},
       "CALLPDSNEAR Foo(f$)",
       {"'  CALLPDSNEAR Foo(f$):", "CALL Foo(f$)"}},
      {{}, "CALLPDSNEAR Foo(a, , b)", {"'  CALLPDSNEAR Foo(a, , b):", "CALL Foo(a, , b)"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(ForeignCall, PdsFarPassesStringsThroughFarDescriptors) {
  const Case cases[] = {
      {{},
       "CALLPDSFAR Foo(a$)",
       Join({{"'  CALLPDSFAR Foo(a$):"}, PdsString("1", "a$"), {"CALL Foo(BYVAL Z9W2U1296?\?)"}})},
      {{},
       "CALLPDSFAR Foo(1, \"hi\")",
       Join({{"'  CALLPDSFAR Foo(1, \"hi\"):"},
             PdsString("2", "\"hi\""),
             {"CALL Foo(1, BYVAL Z9W2U2296?\?)"}})},
      {{"DIM f AS STRING * 10"}, "CALLPDSFAR Foo(f$)", {"'  CALLPDSFAR Foo(f$):", "CALL Foo(f$)"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(ForeignCall, FixedStringsFollowTheProcedureScope) {
  const Case cases[] = {
      {{"SUB P", "DIM buf AS STRING * 8"},
       "CALLPDSNEAR Foo(buf$)",
       {"'  CALLPDSNEAR Foo(buf$):", "CALL Foo(buf$)"}},
      {{"SUB P", "DIM buf AS STRING * 8", "END SUB", "SUB Q"},
       "CALLPDSFAR Foo(buf$)",
       {"'  CALLPDSFAR Foo(buf$):", "CALL Foo(buf$)"}},
      // At module level the procedure's declaration is not seen.
      {{"SUB P", "DIM buf AS STRING * 8", "END SUB"},
       "CALLPDSNEAR Foo(buf$)",
       Join({{"'  CALLPDSNEAR Foo(buf$):"},
             QbString("1", "Z9W2U1$", "buf$"),
             {"CALL Foo(BYVAL Z9W2U1296?\?)"}})},
      {{"DIM SHARED buf AS STRING * 8", "SUB P"},
       "CALLPDSNEAR Foo(buf$)",
       {"'  CALLPDSNEAR Foo(buf$):", "CALL Foo(buf$)"}},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

bool Emits(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ForeignCall, DeclaredStringsFollowTheProcedureScope) {
  TestRun run;
  Context& ctx = run.ctx();
  for (const char* line : {"SUB P", "DIM t AS STRING"}) ConvertLine(ctx, line);
  EXPECT_TRUE(Emits(ConvertLine(ctx, "CALLQB Foo(t)"), "DIM Z9W2U1295 AS QbString"))
      << "in its SUB";
  for (const char* line : {"END SUB", "SUB Q"}) ConvertLine(ctx, line);
  EXPECT_TRUE(Emits(ConvertLine(ctx, "CALLQB Foo(t)"), "DIM Z9W2U1295 AS QbString"))
      << "in a later SUB";
  ConvertLine(ctx, "END SUB");
  EXPECT_FALSE(Emits(ConvertLine(ctx, "CALLQB Foo(t)"), "DIM Z9W2U1295 AS QbString"))
      << "at module level";
}

TEST(ForeignCall, NamesCarryTheArgumentNumberWithoutBlanks) {
  TestRun run;
  Lines lines = ConvertLine(
      run.ctx(), "CALLQB Foo(a1%, a2%, a3%, a4%, a5%, a6%, a7%, a8%, a9%, a10%, a11%, a12%)");
  EXPECT_TRUE(Emits(lines, "Z9W2U12% = a12%"));
  EXPECT_TRUE(Emits(lines, "Z9W2U12?? = VARPTR(Z9W2U12%)"));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(", BYVAL Z9W2U11??, BYVAL Z9W2U12?\?)"), std::string::npos)
      << lines.back();
}

TEST(ForeignCall, CallWithoutArgumentListEndsTheRun) {
  for (const char* source : {"CALLQB Foo", "CALLPDSNEAR Foo", "CALLPDSFAR Foo"}) {
    SCOPED_TRACE(source);
    TestRun run;
    std::string text = std::string(source) + "\r\n";
    EXPECT_EQ(run.Run({"PROG.BAS"}, "PROG.BAS", text), 1);
    EXPECT_NE(run.console().err().find("Error = 6 "), std::string::npos) << run.console().err();
  }
}

TEST(ForeignCall, EveryCallUsesTheSameNames) {
  Lines output = ConvertProgram({"CALLQB Foo(a$)", "CALLQB Bar(b$)"});
  EXPECT_EQ(std::count(output.begin(), output.end(), "DIM Z9W2U1295 AS QbString"), 2);
  EXPECT_EQ(std::count(output.begin(), output.end(), "TYPE QbString"), 1);
}

}  // namespace
}  // namespace verto::testing
