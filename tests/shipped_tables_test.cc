// The three keyword tables shipped in data/: they load, and none of their
// names would rename a QuickBASIC keyword or hide a word from the dispatcher.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/name_table.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "run/keyword_tables.h"
#include "support/e2e.h"

namespace verto::testing {
namespace {

// The QuickBASIC 4.5 and PDS 7.1 keywords and reserved words.
const char* const kQuickBasicKeywords =
    "ABS, ACCESS, ALIAS, AND, ANY, APPEND, AS, ASC, ATN, BASE, BEEP, BINARY, BLOAD, BSAVE, BYVAL, "
    "CALL, CALLS, CASE, CDBL, CDECL, CHAIN, CHDIR, CHR$, CINT, CIRCLE, CLEAR, CLNG, CLOSE, CLS, "
    "COLOR, COM, COMMAND$, COMMON, CONST, COS, CSNG, CSRLIN, CVD, CVDMBF, CVI, CVL, CVS, CVSMBF, "
    "DATA, DATE$, DECLARE, DEF, DEFDBL, DEFINT, DEFLNG, DEFSNG, DEFSTR, DIM, DO, DOUBLE, DRAW, "
    "ELSE, ELSEIF, END, ENDIF, ENVIRON, ENVIRON$, EOF, EQV, ERASE, ERDEV, ERDEV$, ERL, ERR, ERROR, "
    "EXIT, EXP, FIELD, FILEATTR, FILES, FIX, FOR, FRE, FREEFILE, FUNCTION, GET, GOSUB, GOTO, HEX$, "
    "IF, IMP, INKEY$, INP, INPUT, INPUT$, INSTR, INT, INTEGER, IOCTL, IOCTL$, IS, KEY, KILL, "
    "LBOUND, LCASE$, LEFT$, LEN, LET, LINE, LIST, LOC, LOCAL, LOCATE, LOCK, LOF, LOG, LONG, LOOP, "
    "LPOS, LPRINT, LSET, LTRIM$, MID$, MKD$, MKDIR, MKDMBF$, MKI$, MKL$, MKS$, MKSMBF$, MOD, NAME, "
    "NEXT, NOT, OCT$, OFF, ON, OPEN, OPTION, OR, OUT, OUTPUT, PAINT, PALETTE, PCOPY, PEEK, PEN, "
    "PLAY, PMAP, POINT, POKE, POS, PRESET, PRINT, PSET, PUT, RANDOM, RANDOMIZE, READ, REDIM, REM, "
    "RESET, RESTORE, RESUME, RETURN, RIGHT$, RMDIR, RND, RSET, RTRIM$, RUN, SADD, SCREEN, SEEK, "
    "SEG, SELECT, SETMEM, SGN, SHARED, SHELL, SIGNAL, SIN, SINGLE, SLEEP, SOUND, SPACE$, SPC, SQR, "
    "STATIC, STEP, STICK, STOP, STR$, STRIG, STRING, STRING$, SUB, SWAP, SYSTEM, TAB, TAN, THEN, "
    "TIME$, TIMER, TO, TROFF, TRON, TYPE, UBOUND, UCASE$, UEVENT, UNLOCK, UNTIL, USING, VAL, "
    "VARPTR, VARPTR$, VARSEG, VIEW, WAIT, WEND, WHILE, WIDTH, WINDOW, WRITE, XOR, $DYNAMIC, "
    "$INCLUDE, $STATIC, ABSOLUTE, FN, INTERRUPT, ALL, BEGINTRANS, BOF, CCUR, CHDRIVE, CHECKPOINT, "
    "COMMITTRANS, CREATEINDEX, CURDIR$, CURRENCY, CVC, DEFCUR, DELETE, DELETEINDEX, DELETETABLE, "
    "DIR$, EVENT, GETINDEX$, GO, INSERT, ISAM, MKC$, MOVEFIRST, MOVELAST, MOVENEXT, MOVEPREVIOUS, "
    "RETRIEVE, ROLLBACK, SAVEPOINT, SEEKEQ, SEEKGE, SEEKGT, SETINDEX, SSEG, SSEGADD, STACK, "
    "UPDATE, INT86OLD, INT86XOLD, INTERRUPTX, PRESERVE, SETUEVENT, TEXTCOMP";

// Words the dispatcher must still see as they are. REG is not among them:
// the REG statements it sees are made by the register rewrite after the
// renames, so a program's own "reg" becomes "reg249".
const char* const kDispatcherWords[] = {"INTERRUPT", "ABSOLUTE", "END"};

// The suffixed keywords whose bare forms pbonly.dat holds on purpose: the
// expression pass exempts LEFT$, RIGHT$ and UCASE$ from the renaming.
const std::set<std::string> kExemptBareForms = {"LEFT", "RIGHT", "UCASE"};

std::set<std::string> KeywordSet() {
  std::set<std::string> words;
  std::stringstream in(kQuickBasicKeywords);
  std::string word;
  while (std::getline(in, word, ',')) {
    size_t start = word.find_first_not_of(' ');
    words.insert(word.substr(start));
  }
  return words;
}

bool IsSuffix(char c) { return c == '$' || c == '%' || c == '&' || c == '!' || c == '#'; }

std::string Bare(std::string word) {
  while (!word.empty() && IsSuffix(word.back())) word.pop_back();
  return word;
}

// <source>/data, found from the test home <source>/tests/home.
std::string DataFile(const std::string& name) { return TestHome() + "/../../data/" + name; }

class ShippedTables : public ::testing::Test {
 protected:
  ShippedTables() : run_(files_, console_) { run_.ctx.run.random.seed(1); }

  // The names of one shipped file, as the run loads them, with the table.
  std::vector<std::string> Load(const std::string& name, NameTable& table) {
    std::vector<std::string> names;
    ReadTableFields(run_, DataFile(name), [&](const std::string& f) { names.push_back(f); });
    LoadKeywordTable(run_, DataFile(name), table);
    return names;
  }

  DiskFileSystem files_;
  MemoryConsole console_;
  RunContext run_;
  Context& ctx_ = run_.ctx;
};

TEST_F(ShippedTables, TheKeywordListHoldsTheIssuesWords) {
  std::set<std::string> words = KeywordSet();
  EXPECT_EQ(words.size(), 270u);  // every word of the list, once
  for (const char* word : {"ABS", "TEXTCOMP", "$DYNAMIC", "LEFT$", "LOCAL", "END", "INTERRUPT"}) {
    EXPECT_EQ(words.count(word), 1u) << word;
  }
}

TEST_F(ShippedTables, AllThreeLoadAndEveryNameIsFound) {
  for (const char* file : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
    SCOPED_TRACE(file);
    NameTable table;
    std::vector<std::string> names = Load(file, table);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(table.size, TableSizeFor(static_cast<int>(names.size())));
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(table.count, static_cast<int>(distinct.size()));
    EXPECT_LT(table.count, table.size) << "sized from the file, a keyword table never fills up";
    for (const std::string& name : names) EXPECT_GT(FindName(name, table), 0) << name;
  }
}

TEST_F(ShippedTables, LoadFromTheHomeDirectoryAsTheRunDoes) {
  run_.homeDirectory = TestHome() + "/../../data";
  LoadKeywordTables(run_);
  EXPECT_GT(FindName("INCR", ctx_.run.pbOnlyNames), 0);
  EXPECT_GT(FindName("EXTRACT$", ctx_.run.pbOnlyFunctionNames), 0);
  EXPECT_GT(FindName("LINE13", ctx_.run.screen13Names), 0);
}

TEST_F(ShippedTables, NamesAreUpperCaseWordsOfTheirForm) {
  // The callers look names up in upper case; pbonly.dat and Screen13.dat
  // are looked up without a type suffix, pbonlyfl.dat with one.
  struct Case {
    const char* file;
    bool suffixed;
  } cases[] = {{"pbonly.dat", false}, {"pbonlyfl.dat", true}, {"Screen13.dat", false}};
  for (const Case& c : cases) {
    NameTable table;
    for (const std::string& name : Load(c.file, table)) {
      SCOPED_TRACE(std::string(c.file) + ": [" + name + "]");
      for (char ch : name) {
        EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || IsSuffix(ch));
      }
      ASSERT_FALSE(name.empty());
      EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z');
      EXPECT_EQ(IsSuffix(name.back()), c.suffixed);
    }
  }
}

TEST_F(ShippedTables, NoNameIsAQuickBasicKeyword) {
  std::set<std::string> keywords = KeywordSet();
  for (const char* file : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
    NameTable table;
    for (const std::string& name : Load(file, table)) {
      EXPECT_EQ(keywords.count(name), 0u) << file << " holds the QuickBASIC keyword " << name;
    }
  }
}

TEST_F(ShippedTables, NoPbOnlyWordIsTheBareFormOfASuffixedKeywordButTheExempted) {
  std::set<std::string> bare_forms;
  for (const std::string& word : KeywordSet()) {
    if (Bare(word) != word) bare_forms.insert(Bare(word));
  }
  ASSERT_EQ(bare_forms.count("LEFT"), 1u);
  ASSERT_EQ(bare_forms.count("MID"), 1u);
  NameTable table;
  for (const std::string& name : Load("pbonly.dat", table)) {
    if (kExemptBareForms.count(name) != 0) continue;
    EXPECT_EQ(bare_forms.count(name), 0u)
        << "pbonly.dat holds " << name << ", which would rename " << name << "$";
  }
  // The exempted three are there: that is why the pass exempts them.
  for (const std::string& name : kExemptBareForms) EXPECT_GT(FindName(name, table), 0) << name;
}

TEST_F(ShippedTables, WordsTheDispatcherMustSeeAreInNoTable) {
  for (const char* file : {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"}) {
    NameTable table;
    Load(file, table);
    for (const char* word : kDispatcherWords) {
      EXPECT_EQ(FindName(word, table), 0) << file << " holds " << word;
      EXPECT_EQ(FindName(std::string(word) + "$", table), 0) << file << " holds " << word << "$";
    }
  }
}

}  // namespace
}  // namespace verto::testing
