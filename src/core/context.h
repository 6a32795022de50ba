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

struct Context {
  Context();

  // Drawn from for the free positions of the name tables (and the run's
  // file names); seeded once per run.
  std::mt19937 random;

  // Switches.
  int changeRegTypes = 1;
  int screen13Option = 0;
  int qbGraphics = 0;

  // Default type per initial letter: entries 1 (A) to 26 (Z).
  std::array<std::string, 27> defTypes;
  std::vector<std::string> suffixExemptions;

  // Keyword tables and declared-name tables.
  NameTable pbOnlyNames;
  NameTable pbOnlyFunctionNames;
  NameTable screen13Names;
  NameTable moduleStringNames;
  NameTable procStringNames;
  NameTable sharedStringNames;
  NameTable moduleFixedStringNames;
  NameTable procFixedStringNames;
  NameTable sharedFixedStringNames;
  // The word test's filters, made from the tables above and the screen
  // mode and kept from line to line; only the word test reads them.
  mutable WordTestCache wordTestCache;

  // Token list: tokens 1 to tokenCount; index 0 is never filled.
  TokenStore tokens;
  int tokenCount = 0;

  // Output lines waiting to be handed out, and the hook that hands them
  // out early when they grow large (set by the run).
  OutputLines outputLines;
  std::function<void()> flushOutput;
  // Output lines handed out so far: the number of the next one is this
  // plus its place in outputLines.
  long workLineCount = 0;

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
  int statementEnded = 0;
  int itemEmpty = 0;

  // The source line being converted.
  std::string sourceLineText;
  std::string indentation;
  int colonCount = 0;
  long lineCounter = 0;         // non-blank physical lines
  long physicalLineNumber = 0;  // every physical line read, continuations too
  long lineStartNumber = 0;     // physical number of the line being converted

  // Lines that no rewrite can touch are copied as they stand, without
  // being cut into tokens (CopyUntouchedLine). Turned off, every line takes
  // the whole conversion, which gives the same output: the tests and the
  // fuzzer compare the two.
  bool copyUntouchedLines = true;

  // The line the writer joins the tokens into (or the copy of an untouched
  // line makes), kept so that its storage is reused from line to line.
  std::string writerLine;

  // Lines written after the converted line, in the order they were made.
  std::vector<std::string> deferredLines;
  int deferredLinePending = 0;
  int sharedDeferredIndex = -1;  // which deferred line is the SHARED line

  // Conversion state that follows the source in file order.
  int screenMode = 0;
  int insideProcedure = 0;
  int inTypeBlock = 0;
  int dropRegTypeBlock = 0;
  int registerSupportUsed = 0;
  int setsScreen13 = 0;  // a SCREEN 13 statement met without /SCREEN13
  RegisterVariables registerVariables;
  // The "249" renames of the statement being converted, in keyword form:
  // the new name and the name the source gave.
  std::vector<std::pair<std::string, std::string>> renamedWords;
  // Whether the statement being converted may hold a word that the notes
  // about its words look for (the expression pass tells): the dispatcher
  // looks for them only then.
  bool mayHoldNotedWords = false;
  std::vector<std::string> replacementArgs;

  // The support lines that head the output (its header, the notes asked
  // for while converting, the fragments added at the end), and the
  // requests for fragments.
  std::vector<std::string> supportLines;
  int qbStringNeeded = 0;
  int pdsStringNeeded = 0;
  int absoluteNeeded = 0;
  int varsegNoted = 0;
  int varptrNoted = 0;
  int graphicsLinesWritten = 0;

  // Notes for the user: how many, and the first kShownAttentionLines of
  // them, or all when keepAllNotes is set.
  long attentionCount = 0;
  std::vector<Note> notes;
  bool keepAllNotes = false;

  // The file named by the $INCLUDE metacommand the line just read became
  // ("" for any other line).
  std::string includeRequest;

  // The call text ReplaceWithCall builds, kept so that its storage is
  // reused from statement to statement.
  std::string callText;
};

// True while screen-13 statements become library calls: /SCREEN13 is on
// and the last SCREEN statement chose mode 13.
inline bool InScreen13(const Context& ctx) {
  return ctx.screenMode == 13 && ctx.screen13Option != 0;
}

}  // namespace verto

#endif  // VERTO_CORE_CONTEXT_H_
