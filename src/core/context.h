// The conversion state: everything the conversion of one source keeps while
// it goes through the lines, and what every operation of the conversion
// receives. It holds lines and names in memory and nothing else: no file,
// no console.
#ifndef VERTO_CORE_CONTEXT_H_
#define VERTO_CORE_CONTEXT_H_

#include <array>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/name_table.h"
#include "core/output_lines.h"
#include "core/register_variables.h"
#include "core/token_store.h"
#include "core/word_filters.h"

namespace verto {

// The end of a run lists this many line numbers of notes at most.
inline constexpr size_t kShownAttentionLines = 20;
// Waiting output lines are handed out early once they hold this many bytes.
inline constexpr size_t kPendingOutputLimit = 4u << 20;

// A line the user must look at: its output line number (without the
// support lines at the head of the output), what it says, and the physical
// source line of the statement it is about.
struct Note {
  long outputLine = 0;
  long sourceLine = 0;
  std::string words;
};

// The parts of the conversion state, by how long they live. A part starts
// afresh by the assignment of a new value, never field by field.

// What the whole run keeps: the switches, the keyword tables as loaded and
// the random generator. Each source starts from it as the last one left it.
struct RunState {
  // Drawn from for the free positions of the name tables (and the run's
  // file names); seeded once per run.
  std::mt19937 random;

  // Switches.
  bool changeRegTypes = true;   // off: /NOREGTYPE
  bool screen13Option = false;  // /SCREEN13
  bool qbGraphics = false;      // /QBGRAPHICS
  // Lines that no rewrite can touch are copied as they stand, without
  // being cut into tokens (CopyUntouchedLine). Turned off, every line takes
  // the whole conversion, which gives the same output: the tests and the
  // fuzzer compare the two.
  bool copyUntouchedLines = true;
  // Every note is kept, not only the first kShownAttentionLines.
  bool keepAllNotes = false;

  std::vector<std::string> suffixExemptions{"LEFT$", "RIGHT$", "UCASE$"};
  // Keyword tables.
  NameTable pbOnlyNames;
  NameTable pbOnlyFunctionNames;
  NameTable screen13Names;
  // The word test's filters, made from the tables above and the screen
  // mode and kept from line to line; only the word test reads them.
  mutable WordTestCache wordTestCache;
};

// What follows the source program in file order, through its includes:
// the declared names, the records, the modes its statements set, and the
// support lines and fragments its output asks for.
struct ProgramState {
  ProgramState();

  // Default type per initial letter: entries 1 (A) to 26 (Z).
  std::array<std::string, 27> defTypes;
  // Declared-name tables.
  NameTable moduleStringNames;
  NameTable procStringNames;
  NameTable sharedStringNames;
  NameTable moduleFixedStringNames;
  NameTable procFixedStringNames;
  NameTable sharedFixedStringNames;
  RegisterVariables registerVariables;

  int screenMode = 0;
  bool qbGraphics = false;  // the QB graphics statements: /QBGRAPHICS, or set by the program
  bool insideProcedure = false;
  bool inTypeBlock = false;
  bool dropRegTypeBlock = false;
  bool registerSupportUsed = false;
  bool setsScreen13 = false;  // a SCREEN 13 statement met without /SCREEN13

  // The support lines that head the output (its header, the notes asked
  // for while converting, the fragments added at the end), and the
  // requests for fragments.
  std::vector<std::string> supportLines;
  bool qbStringNeeded = false;
  bool pdsStringNeeded = false;
  bool absoluteNeeded = false;
  bool varsegNoted = false;
  bool varptrNoted = false;
  bool graphicsLinesWritten = false;

  // The hook that hands the waiting output lines out early when they grow
  // large (set by the run).
  std::function<void()> flushOutput;
};

// What one file gives: its output lines, its counts and its notes. An
// include is converted with a fresh one, and the including file's is put
// back after it.
struct FileState {
  // Output lines waiting to be handed out.
  OutputLines outputLines;
  // Output lines handed out so far: the number of the next one is this
  // plus its place in outputLines.
  long workLineCount = 0;
  long lineCounter = 0;         // non-blank physical lines
  long physicalLineNumber = 0;  // every physical line read, continuations too
  long lineStartNumber = 0;     // physical number of the line being converted

  // Notes for the user: how many, and the first kShownAttentionLines of
  // them, or all when RunState::keepAllNotes is set.
  long attentionCount = 0;
  std::vector<Note> notes;
};

// Lines written after the converted line, in the order they were made.
struct DeferredLines {
  std::vector<std::string> lines;
  bool pending = false;
  int sharedIndex = -1;  // which of the lines is the SHARED line
};

// What one source line sets, started afresh for each line.
struct LineState {
  // The token list (LineText::tokens) holds tokens 1 to tokenCount.
  int tokenCount = 0;
  int colonCount = 0;
  DeferredLines deferred;
  // The line just read became an $INCLUDE metacommand, which names the file
  // LineText::includeName.
  bool includeRequested = false;
};

// The text of the source line being converted and its tokens. These keep
// their storage from line to line: each line writes them anew before they
// are read.
struct LineText {
  // Token list: tokens 1 to LineState::tokenCount; index 0 is never filled.
  TokenStore tokens;
  std::string sourceLineText;
  std::string indentation;
  // The line the writer joins the tokens into (or the copy of an untouched
  // line makes).
  std::string writerLine;
  // The file named by the $INCLUDE metacommand of the line, while
  // LineState::includeRequested is set.
  std::string includeName;
};

// What the statement being converted uses: the argument table, and what
// the expression pass found in it.
struct StatementState {
  // Argument table filled by SplitArguments; items are indexed from 1.
  int argCount = 0;
  int nonEmptyArgCount = 0;
  std::vector<std::string> argText;
  // argTokens[k][j], j from 1: views of the statement's tokens as they were
  // when the table was filled, valid while the statement is converted (the
  // token list keeps every text of the line, see TokenStore).
  std::vector<std::vector<std::string_view>> argTokens;
  std::vector<int> argTokenCount;
  std::vector<std::string> argSeparator;  // never cleared between statements
  int argItemsInUse = 0;  // highest item index filled since the table was emptied
  bool statementEnded = false;
  bool itemEmpty = false;

  // The "249" renames of the statement being converted, in keyword form:
  // the new name and the name the source gave.
  std::vector<std::pair<std::string, std::string>> renamedWords;
  // Whether the statement being converted may hold a word that the notes
  // about its words look for (the expression pass tells): the dispatcher
  // looks for them only then.
  bool mayHoldNotedWords = false;
  std::vector<std::string> replacementArgs;
  // The call text ReplaceWithCall builds, kept so that its storage is
  // reused from statement to statement.
  std::string callText;
};

struct Context {
  Context() = default;
  // The state a source starts from: the run's part goes on, the rest is new.
  explicit Context(RunState kept) : run(std::move(kept)) { program.qbGraphics = run.qbGraphics; }

  RunState run;
  ProgramState program;
  FileState file;
  LineState line;
  LineText text;
  StatementState statement;
};

// True while screen-13 statements become library calls: /SCREEN13 is on
// and the last SCREEN statement chose mode 13.
inline bool InScreen13(const Context& ctx) {
  return ctx.program.screenMode == 13 && ctx.run.screen13Option;
}

}  // namespace verto

#endif  // VERTO_CORE_CONTEXT_H_
