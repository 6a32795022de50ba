// The run-wide state of one conversion: every operation receives it.
#ifndef VERTO_CORE_CONTEXT_H_
#define VERTO_CORE_CONTEXT_H_

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "startup/name_table.h"

namespace verto {

// Names of the files the run keeps in the current directory.
inline constexpr const char* kSupportFileName = "InitZ973.Ini";
// The end of a run lists this many line numbers of notes at most.
inline constexpr size_t kShownAttentionLines = 20;
// Waiting output lines are written out early once they hold this many bytes.
inline constexpr size_t kPendingOutputLimit = 4u << 20;

struct Context {
  Context(FileSystem& file_system, Console& console_device);

  // Platform services.
  FileSystem& files;
  Console& console;
  std::mt19937 random;

  // Start-up: home directory, switches, file names.
  std::string homeDirectory;
  int changeRegTypes = 1;
  int screen13Option = 0;
  int qbGraphics = 0;
  std::string inputFileName;
  std::string outputDirectory;
  std::string outputFileName;

  // Default type per initial letter: entries 1 (A) to 26 (Z).
  std::array<std::string, 27> defTypes;
  std::vector<std::string> suffixExemptions;

  // Work files by conversion depth; entry conversionDepth is in use.
  std::array<std::string, 16> temporaryFiles;
  int conversionDepth = 0;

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

  // Token list: tokens 1 to tokenCount; index 0 is never filled.
  std::vector<std::string> tokens;
  int tokenCount = 0;

  // Output lines waiting for the work file, their size, and how to write
  // them out early when they grow large (set by the driver).
  std::vector<std::string> outputLines;
  size_t pendingOutputBytes = 0;
  std::function<void()> flushOutput;

  // Argument table filled by SplitArguments; items are indexed from 1.
  int argCount = 0;
  int nonEmptyArgCount = 0;
  std::vector<std::string> argText;
  std::vector<std::vector<std::string>> argTokens;  // argTokens[k][j], j from 1
  std::vector<int> argTokenCount;
  std::vector<std::string> argSeparator;  // never cleared between statements
  int argItemsInUse = 0;  // highest item index filled since the table was emptied
  int statementEnded = 0;
  int itemEmpty = 0;

  // The source line being converted.
  std::string sourceLineText;
  std::string indentation;
  int colonCount = 0;
  long lineCounter = 0;         // non-blank physical lines read by the driver
  long physicalLineNumber = 0;  // every physical line read, continuations too
  long lineStartNumber = 0;     // physical number of the line being converted
  LineReader* source = nullptr;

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
  std::vector<std::string> registerVariables;
  // The "249" renames of the statement being converted, in keyword form:
  // the new name and the name the source gave.
  std::vector<std::pair<std::string, std::string>> renamedWords;
  std::vector<std::string> replacementArgs;

  // Requests for support-file fragments.
  int qbStringNeeded = 0;
  int pdsStringNeeded = 0;
  int absoluteNeeded = 0;
  int varsegNoted = 0;
  int varptrNoted = 0;
  int graphicsLinesWritten = 0;

  // The work file and the line counts that give output line numbers.
  std::unique_ptr<TextWriter> workFile;
  long workLineCount = 0;     // lines written to the work file
  long supportLineCount = 0;  // lines written to the support file
  // Notes for the user: how many, and the work-file line numbers of the
  // first kShownAttentionLines of them.
  long attentionCount = 0;
  std::vector<long> attentionLines;
};

// True while screen-13 statements become library calls: /SCREEN13 is on
// and the last SCREEN statement chose mode 13.
inline bool InScreen13(const Context& ctx) {
  return ctx.screenMode == 13 && ctx.screen13Option != 0;
}

}  // namespace verto

#endif  // VERTO_CORE_CONTEXT_H_
