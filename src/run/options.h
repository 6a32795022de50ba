// The options of the command line beside the switches: one table, which
// reads them and writes their lines of --help.
#ifndef VERTO_RUN_OPTIONS_H_
#define VERTO_RUN_OPTIONS_H_

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_context.h"

namespace verto {

// What an option does when it is read.
enum class OptionKind {
  kFlag,     // sets one of RunOptions' members
  kValue,    // takes an argument and hands it to its `take`
  kHelp,     // asks for the help text
  kVersion,  // asks for the version line
  kEnd,      // "--": the arguments after it are no options
};

// One option. A long form takes its argument as "--name=VALUE" or as the
// next argument; a short one as the rest of its word or the next argument.
struct OptionSpec {
  std::string_view longName;  // without its "--"; "" for "--" itself
  char shortName;             // the letter of its short form, or 0
  std::string_view argument;  // its argument's name in --help, for a kValue
  std::string_view help;      // its text in --help, "\n" between the lines
  OptionKind kind;
  bool RunOptions::*flag = nullptr;  // what a kFlag sets
  // What a kValue does with its argument; it may refuse it
  // (RefuseCommandLine).
  void (*take)(RunContext& run, const std::string& value) = nullptr;
  // More words that stand for it, each only as a whole argument.
  std::array<std::string_view, 2> otherNames = {};
};

// The options, in the order --help lists them.
std::span<const OptionSpec> OptionTable();

// The lines --help shows after the usage text: the options.
std::vector<std::string> OptionLines();

// What the options ask of the run beyond their settings.
enum class OptionRequest { kNone, kHelp, kVersion };

// The request of the first argument before "--" that is a help or version
// option as a whole word (--help, -h, -?, /?, --version), or kNone. It is
// looked for before anything else is read, so it wins over a refusal.
OptionRequest FindRequest(const std::vector<std::string>& args);

struct TakenOptions {
  std::vector<std::string> rest;  // the arguments that are no options, in order
  // A help or version option met while reading (as in "-qh"); reading
  // stopped there.
  OptionRequest request = OptionRequest::kNone;
};

// Takes the options out of `args` into run.options, run.libraryDirectory
// and run.includeDirs, in one pass; after "--" nothing more is an option.
// An unknown option or a refused argument ends the run (RefuseCommandLine).
TakenOptions TakeOptions(RunContext& run, const std::vector<std::string>& args);

// Ends the run with status 2 after "verto: MESSAGE" and the pointer to
// --help on standard error.
[[noreturn]] void RefuseCommandLine(RunContext& run, const std::string& message);

}  // namespace verto

#endif  // VERTO_RUN_OPTIONS_H_
