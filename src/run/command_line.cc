#include "run/command_line.h"

#include <algorithm>
#include <utility>

#include "core/run_error.h"
#include "core/text.h"
#include "run/options.h"
#include "run/paths.h"
#include "run/sources.h"

namespace verto {

namespace {

// Takes the first argument equal to `word` (any letter case) out of the
// list; true when there was one.
bool TakeOut(std::vector<std::string>& args, const std::string& word) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (UpperCase(args[i]) == word) {
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

// A wildcard, or a "/" word that is neither a known switch nor a path. A
// wildcard left after an expansion matched nothing: it is a missing source.
bool IsInvalidParameter(RunContext& run, const std::string& arg) {
  if (!run.wildcardsExpanded && (Contains(arg, "*") || Contains(arg, "?"))) return true;
  if (!arg.empty() && arg[0] == '/' && arg.find('/', 1) == std::string::npos) {
    return !run.files.IsFile(arg) && !run.files.IsDirectory(arg);
  }
  return false;
}

// Asks once whether to use the existing TO directory. An answer from a
// pipe counts like one from the keyboard; no answer at all (end of input)
// refuses, saying why.
void AskToUseDirectory(RunContext& run) {
  run.console.Out("Directory " + run.outputDirectory +
                  " already exists.  Use it? \xC2\xAB" "Yes\xC2\xBB\n");
  int key = run.console.ReadKey();
  // Enter is CR from a DOS keyboard and LF from a POSIX pipe.
  if (key == 13 || key == 10 || key == 'Y' || key == 'y') return;
  if (key < 0) {
    run.console.Err("verto: cannot ask whether to use " + run.outputDirectory + ": " +
                    (run.console.InputIsTerminal() ? "standard input ended"
                                                   : "standard input is not a terminal") +
                    "; give --yes to use it\n");
  } else {
    run.console.Err("Nothing was converted.\n");
  }
  throw RunEnd(2);
}

// Ends the run as a help or version option asks.
void EndOnRequest(RunContext& run, OptionRequest request) {
  if (request == OptionRequest::kHelp) ShowUsage(run, 0, false);
  if (request == OptionRequest::kVersion) {
    run.console.Out(std::string(kVersionLine) + "\n");
    throw RunEnd(0);
  }
}

}  // namespace

std::vector<std::string> CreditLines() {
  return {"QuickBASIC and PDS 7.1 to PowerBASIC source converter",
          "Reads one ASCII program and writes its PowerBASIC form"};
}

std::vector<std::string> UsageLines() {
  std::vector<std::string> lines{kVersionLine};
  for (const auto& line : CreditLines()) lines.push_back(line);
  lines.push_back("");
  lines.push_back("");
  lines.push_back("USEAGE:   VERTO [switches] (INPUT file) [TO (Directory)] [switches]");
  lines.push_back("          Converts QuickBasic to PowerBasic.");
  lines.push_back("          Source file must be an ASCII file.");
  lines.push_back("          IF destination file name is not given, destination is <filename>.VRT");
  lines.push_back("Switches:");
  lines.push_back("          /NoRegType     - DO Not Change RegType Variables");
  lines.push_back("          /Screen13      - Change Graphic Commands FOR Screen 13");
  lines.push_back("          /QBGRAPHICS    - Change Graphic Commands FOR Other Screen Numbers");
  lines.push_back("          /PwBasic       - DO Screen Changes FOR Power Basic Only");
  return lines;
}

void ShowUsage(RunContext& run, int status, bool to_error) {
  std::string text;
  for (const auto& line : UsageLines()) text += line + "\n";
  // --help shows the options too; after a refused command line the usage
  // text stands as it always did, with a pointer to them.
  if (!to_error) {
    for (const auto& line : OptionLines()) text += line + "\n";
  } else {
    text += "Try 'verto --help' for the options.\n";
  }
  if (to_error) {
    run.console.Err(text);
  } else {
    run.console.Out(text);
  }
  throw RunEnd(status);
}

void ReadCommandLine(RunContext& run, std::vector<std::string> args) {
  Context& ctx = run.ctx;
  ctx.run.changeRegTypes = true;
  if (args.empty()) ShowUsage(run, 2, true);
  EndOnRequest(run, FindRequest(args));
  TakenOptions taken = TakeOptions(run, args);
  EndOnRequest(run, taken.request);
  args = std::move(taken.rest);
  if (TakeOut(args, "/NOREGTYPE")) ctx.run.changeRegTypes = false;
  ctx.run.screen13Option = false;
  if (TakeOut(args, "/SCREEN13")) ctx.run.screen13Option = true;
  if (TakeOut(args, "/QBGRAPHICS")) ctx.run.qbGraphics = true;
  TakeOut(args, "/PWBASIC");
  for (const auto& arg : args) {
    if (IsInvalidParameter(run, arg)) {
      run.console.Err("\nINVALID PARAMETER: " + arg + "\n");
      ShowUsage(run, 2, true);
    }
  }
  if (args.empty()) {
    run.console.Err("verto: no SOURCE given\n" + std::string(kShortUsage) +
                    "\nTry 'verto --help' for more information.\n");
    throw RunEnd(2);
  }
  // The sources stand before TO (a first argument TO is a source's name),
  // the directory after it, and nothing after the directory.
  size_t to = 1;
  while (to < args.size() && UpperCase(args[to]) != "TO") ++to;
  std::vector<std::string> given(args.begin(), args.begin() + static_cast<long>(std::min(to, args.size())));
  const std::vector<bool> folders = CheckSourceArguments(run, given);
  if (to + 2 < args.size()) {
    RefuseCommandLine(run, "unexpected argument after the TO directory: " + args[to + 2]);
  }
  run.outputDirectory.clear();
  if (to + 1 < args.size()) {
    std::string directory = args[to + 1];
    run.outputDirectoryGiven = directory;
    run.outputDirectory = FullPathName(run, directory);
    const PathKind kind =
        run.outputDirectory.empty() ? PathKind::kMissing : run.files.KindOf(run.outputDirectory);
    if (kind != PathKind::kDirectory) {
      run.console.Err("verto: TO " + args[to + 1] +
                      (kind == PathKind::kMissing ? ": no such directory\n" : ": not a directory\n"));
      throw RunEnd(2);
    }
  }
  SetSources(run, given, folders);
  if (run.options.includes && run.outputDirectory.empty()) {
    RefuseCommandLine(run,
                 "--includes needs TO DIRECTORY: the converted includes keep their names "
                 "there, so the $INCLUDE lines still name them");
  }
  if (run.options.decode && (run.options.diff || run.options.notes || run.options.includes)) {
    RefuseCommandLine(run, "--decode converts nothing, so it does not go with --diff, --notes or "
                      "--includes");
  }
  if (run.options.decode && run.sources.size() > 1 && run.outputDirectory.empty()) {
    RefuseCommandLine(run, "--decode of several sources needs TO DIRECTORY: each text is written "
                      "there under its source's name");
  }
  if (!run.options.diff && !run.options.yes && !run.outputDirectory.empty()) {
    AskToUseDirectory(run);
  }
}

}  // namespace verto
