// Runs the converter in memory for tests: a memory file system holding the
// source and a small home directory of keyword tables, and a recording
// console.
#ifndef VERTO_TESTS_SUPPORT_TEST_RUN_H_
#define VERTO_TESTS_SUPPORT_TEST_RUN_H_

#include <string>
#include <vector>

#include "core/context.h"
#include "reader/line_source.h"
#include "run/run_context.h"
#include "support/memory_console.h"
#include "support/memory_file_system.h"

namespace verto::testing {

// The keyword tables of the test home: a few names in each.
inline constexpr const char* kTestPbOnly = "COUNT, INCR, DECR, MAX\r\nMIN, LOCAL, LEFT, RIGHT\r\nUCASE, SHIFT, ARRAY, TALLY\r\n";
inline constexpr const char* kTestPbOnlyFunctions = "BIN$, EXTRACT$\r\nREMOVE$, REPEAT$\r\n";
inline constexpr const char* kTestScreen13 = "LINE13, FOREGROUND, BACKGROUND\r\nLPRX, LPRY, PRINT13\r\nINPUT13, CLS13\r\n";
inline constexpr const char* kTestHome = "/home";
// Puts the three keyword tables of the test home into `files`.
void PutTables(MemoryFileSystem& files);

// Notes the converter writes where it leaves screen-13 work to the user.
inline constexpr const char* kScreenModeNote =
    "'VERTO Ver 2 Comment: screen modes follow the file's order; graphics after this line are "
    "not converted for SCREEN 13.";
inline constexpr const char* kFormattedPrintNote =
    "'VERTO Ver 2 Comment: PRINT with USING, TAB or SPC is not converted for SCREEN 13.";

// A context over memory files and a memory console, seeded for repeatable
// table positions, with the test keyword tables loaded.
class TestRun {
 public:
  TestRun();
  // The conversion state with the keyword tables loaded (as after start-up).
  Context& ctx() { return run_.ctx; }
  // The whole run's state.
  RunContext& run() { return run_; }
  MemoryFileSystem& files() { return files_; }
  MemoryConsole& console() { return console_; }

  // Runs the whole program with these arguments after putting `source` in
  // the file `name`; returns the exit status.
  int Run(const std::vector<std::string>& args, const std::string& name = "",
          const std::string& source = "");
  // The lines of a file written by the run (CR LF ends removed).
  std::vector<std::string> FileLines(const std::string& name);

 private:
  MemoryFileSystem files_;
  MemoryConsole console_;
  RunContext run_;
};

// Converts `source` (lines joined with CR LF) with the given switches and
// returns the output file's lines after the five header lines; the support
// fragments, if any, come first.
std::vector<std::string> ConvertProgram(const std::vector<std::string>& lines,
                                        const std::vector<std::string>& switches = {});
// Like ConvertProgram, but the whole output file, header included.
std::vector<std::string> ConvertProgramWhole(const std::vector<std::string>& lines,
                                             const std::vector<std::string>& switches = {});

// Tokenizes and converts one source line in `ctx` as the driver does and
// returns the written output lines (emitted lines first); continuation
// lines come from `source`.
std::vector<std::string> ConvertLine(Context& ctx, const std::string& line,
                                     LineSource* source = nullptr);
// Tokenizes one line with statement conversion in `ctx` and returns the
// tokens 1 to tokenCount as the tokenizer left them (none for a blank line).
std::vector<std::string> TokensOf(Context& ctx, const std::string& line,
                                  LineSource* source = nullptr);

using Lines = std::vector<std::string>;

// Feeds the lines to one context, as the driver does, and collects what
// they wrote.
Lines ConvertAll(Context& ctx, const Lines& source);

// A source line and the lines it must write, converted in a fresh run.
struct LineCase {
  const char* source;
  Lines expected;
};
void ExpectEachLine(const std::vector<LineCase>& cases);
// A line that must write `notes`, then itself as it stands.
LineCase WithNotes(const char* source, const Lines& notes);

// The graphics library lines that the support file holds for the test home.
const Lines& GraphicsLibraryLines();

// A source line converted after `setup` in the same run, and what it must
// write.
struct SetupCase {
  Lines setup;
  const char* source;
  Lines expected;
};
// Runs each case in a fresh run with /SCREEN13 as given, after `preamble`.
void ExpectAfterSetup(const SetupCase* begin, const SetupCase* end, int screen13Option = 0,
                      const Lines& preamble = {});

// Sets the token list: index 0 unused, the tokens at 1 to tokenCount, and
// the ":" that ends the line after them.
void SetTokens(Context& ctx, const std::vector<std::string>& tokens);
// The tokens 1 to tokenCount + 1: the line and the entry after it.
std::vector<std::string> LineAndNext(const Context& ctx);

}  // namespace verto::testing

#endif  // VERTO_TESTS_SUPPORT_TEST_RUN_H_
