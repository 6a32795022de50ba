// Reading the keyword table files with the INPUT # rules, counting their
// fields and sizing the tables from them, on memory files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/context.h"
#include "core/name_table.h"
#include "core/run_error.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "run/keyword_tables.h"

namespace verto::testing {
namespace {

using Fields = std::vector<std::string>;

// Each test gets a RunContext over an in-memory file system and console, so no table is read from
// the disk. Tests put bytes under /h, the home directory set here, and call the table functions on
// run_.
class KeywordTables : public ::testing::Test {
 protected:
  KeywordTables() : run_(files_, console_) {
    // A fixed seed keeps runs repeatable, because adding a name to a table takes this generator.
    run_.ctx.run.random.seed(1);
    run_.homeDirectory = "/h";
  }

  Fields Read(const std::string& bytes) {
    files_.files()["/h/t.dat"] = bytes;
    Fields fields;
    // The callback is given one field at a time, in file order; every call of Read replaces the
    // same t.dat.
    ReadTableFields(run_, "/h/t.dat", [&](const std::string& f) { fields.push_back(f); });
    return fields;
  }

  // The error a read of the file ends in; number -1 when it ends normally.
  RunError ReadError(const std::string& path) {
    try {
      ReadTableFields(run_, path, [](const std::string&) {});
    } catch (const RunError& error) {
      return error;
    }
    // -1 matches none of the numbers the tests expect, so a test that wants an error fails when
    // the read succeeds.
    return RunError(-1, 0, "no error");
  }

  // Declared before run_, which is constructed on them; ctx_ comes last because it refers into
  // run_. Members are initialised in this order.
  MemoryFileSystem files_;
  MemoryConsole console_;
  RunContext run_;
  Context& ctx_ = run_.ctx;
};

TEST_F(KeywordTables, FieldsFollowTheInputRules) {
  struct Case {
    // Where \x1A or \xE4 comes before a letter such as C or B, the literal is split, or the letter
    // would be read as another hex digit.
    std::string bytes;
    Fields fields;
  } cases[] = {
      {"A, B,C\r\nD,E\r\n", {"A", "B", "C", "D", "E"}},
      {"ONE", {"ONE"}},                                  // no line end at all
      {"   A,    B\r\n  C", {"A", "B", "C"}},            // blanks before fields skipped
      {"A   ,B  \r\n", {"A", "B"}},                     // and after an unquoted field
      {"\"A\",\"B\"", {"A", "B"}},                        // quoted fields
      {"  \"A\" , \"B\"\r\n", {"A", "B"}},                // blanks around quotes
      {"\"A,B\", C", {"A,B", "C"}},                       // a comma inside quotes
      {"\" A \",B", {" A ", "B"}},                        // blanks inside quotes stay
      {"A,,B,\r\n,C,,", {"A", "B", "C"}},                 // empty fields ignored
      {"A,   ,B", {"A", "B"}},                           // a field of blanks is empty
      {"\"\",A,\"\"", {"A"}},                             // so is an empty quoted field
      {"\r\n\r\nA\r\n\r\n\r\nB\r\n\r\n", {"A", "B"}},     // empty lines ignored
      {"A\r\nB\nC\rD\n\rE", {"A", "B", "C", "D", "E"}},   // CR LF, LF, CR, LF CR
      {"A,B\x1A" "C,D\r\n", {"A", "B"}},                  // Ctrl-Z ends the file
      {"A\r\n\x1A\r\nB\r\n", {"A"}},
      {"A\r\nB\r\n\x1A", {"A", "B"}},
      {"LEFT$, USING$", {"LEFT$", "USING$"}},
      {"A\xE4" "B", {"A\xE4" "B"}},                       // bytes above 127 kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.bytes + "]");
    EXPECT_EQ(Read(c.bytes), c.fields);
  }
}

TEST_F(KeywordTables, MissingFileEndsTheRunWithFileNotFound) {
  RunError error = ReadError("/h/absent.dat");
  EXPECT_EQ(error.number(), 53);
  EXPECT_EQ(error.site(), kSiteKeywordTable);
  EXPECT_NE(std::string(error.what()).find("/h/absent.dat"), std::string::npos) << error.what();
}

TEST_F(KeywordTables, FileWithoutAnyFieldEndsTheRunWithInputPastEnd) {
  // A file can have bytes and still no field: empty lines, lone commas, an empty quoted string, or
  // names that come only after the Ctrl-Z. Each must end in the same error as a file of no bytes.
  for (std::string bytes : {"", "\r\n", " , ,\r\n,", "\x1A" "A,B", "\"\""}) {
    SCOPED_TRACE("[" + bytes + "]");
    files_.files()["/h/t.dat"] = bytes;
    RunError error = ReadError("/h/t.dat");
    EXPECT_EQ(error.number(), kInputPastEnd);
    EXPECT_EQ(error.site(), kSiteKeywordTable);
  }
}

TEST_F(KeywordTables, FailuresReachTheCallerBeforeAnyName) {
  files_.files()["/h/t.dat"] = "";
  EXPECT_THROW(CountFields(run_, "/h/t.dat"), RunError);
  NameTable table(7);
  EXPECT_THROW(LoadKeywordTable(run_, "/h/missing.dat", table), RunError);
}

TEST_F(KeywordTables, CountFieldsCountsEveryNonEmptyField) {
  // The empty fields after B and the empty line add nothing, and F and G lie beyond the Ctrl-Z.
  files_.files()["/h/t.dat"] = "A, B,,\r\n\r\nC,A,\"D,E\"\x1A" "F,G";
  EXPECT_EQ(CountFields(run_, "/h/t.dat"), 5);  // A B C A "D,E": a repeated name counts
}

TEST_F(KeywordTables, TableIsSizedFromTheFieldCount) {
  struct Case {
    int names, size;
  } cases[] = {{1, 7}, {5, 7}, {15, 19}, {50, 67}, {100, 131}, {260, 347}, {1000, 1303}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.names) + " names");
    std::string bytes;
    std::vector<std::string> names;
    for (int i = 0; i < c.names; ++i) {
      names.push_back("NAME" + std::to_string(i));
      // Every tenth name ends a line, the others are followed by a comma. With 15 names the file
      // ends in a comma and a blank, which must not count as a sixteenth field.
      bytes += names.back() + (i % 10 == 9 ? "\r\n" : ", ");
    }
    files_.files()["/h/t.dat"] = bytes;
    NameTable table;
    LoadKeywordTable(run_, "/h/t.dat", table);
    EXPECT_EQ(table.size, c.size);
    EXPECT_EQ(table.count, c.names);
    for (const auto& name : names) EXPECT_GT(FindName(name, table), 0) << name;
    // 0 means not found. The empty name must give it too, although the table has free slots.
    EXPECT_EQ(FindName("", table), 0);
  }
}

TEST_F(KeywordTables, RepeatedNamesAreStoredOnceButCountForTheSize) {
  std::string bytes;
  for (int i = 0; i < 15; ++i) bytes += "SAME,";
  files_.files()["/h/t.dat"] = bytes;
  NameTable table;
  LoadKeywordTable(run_, "/h/t.dat", table);
  // The size comes from the 15 fields, as for 15 different names above, and the count from the
  // single name stored.
  EXPECT_EQ(table.size, 19);
  EXPECT_EQ(table.count, 1);
}

TEST_F(KeywordTables, LoadingReplacesWhatTheTableHeld) {
  NameTable table(7);
  AddName("OLD", table, ctx_.run.random);
  files_.files()["/h/t.dat"] = "NEW";
  LoadKeywordTable(run_, "/h/t.dat", table);
  EXPECT_EQ(FindName("OLD", table), 0);
  EXPECT_GT(FindName("NEW", table), 0);
}

TEST_F(KeywordTables, TheThreeTablesComeFromTheHomeDirectory) {
  files_.files()["/h/pbonly.dat"] = "INCR, DECR\r\n";
  files_.files()["/h/pbonlyfl.dat"] = "BIN$\r\n";
  files_.files()["/h/Screen13.dat"] = "LINE13, PRINT13\r\n";
  LoadKeywordTables(run_);
  EXPECT_GT(FindName("INCR", ctx_.run.pbOnlyNames), 0);
  EXPECT_GT(FindName("DECR", ctx_.run.pbOnlyNames), 0);
  EXPECT_EQ(FindName("BIN$", ctx_.run.pbOnlyNames), 0);
  EXPECT_GT(FindName("BIN$", ctx_.run.pbOnlyFunctionNames), 0);
  EXPECT_GT(FindName("LINE13", ctx_.run.screen13Names), 0);
  EXPECT_EQ(FindName("INCR", ctx_.run.screen13Names), 0);
  EXPECT_EQ(ctx_.run.pbOnlyNames.count, 2);
  EXPECT_EQ(ctx_.run.pbOnlyFunctionNames.count, 1);
  EXPECT_EQ(ctx_.run.screen13Names.count, 2);
}

TEST_F(KeywordTables, TableFileNamesKeepTheirLetterCase) {
  // "screen13.dat" is not "Screen13.dat" on a case-sensitive file system.
  files_.files()["/h/pbonly.dat"] = "INCR";
  files_.files()["/h/pbonlyfl.dat"] = "BIN$";
  files_.files()["/h/screen13.dat"] = "LINE13";
  // Caught by hand, not with EXPECT_THROW, because number and message are tested too; the message
  // must name the missing file with its capital S.
  try {
    LoadKeywordTables(run_);
    FAIL() << "loaded without /h/Screen13.dat";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 53);
    EXPECT_NE(std::string(error.what()).find("/h/Screen13.dat"), std::string::npos) << error.what();
  }
}

TEST_F(KeywordTables, HomeFileJoinsWithASlash) {
  EXPECT_EQ(HomeFile(run_, "pbonly.dat"), "/h/pbonly.dat");
  // A relative directory with a blank in it must be kept as it is, with just the slash added.
  run_.homeDirectory = "rel/home dir";
  EXPECT_EQ(HomeFile(run_, "VERTOC.PBC"), "rel/home dir/VERTOC.PBC");
}

}  // namespace
}  // namespace verto::testing
