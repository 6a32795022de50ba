/*
 * Turns the argument list into the settings of the run by passes that each take out the words they
 * know: first --library with its value, then the dash options, then the slash switches. What is
 * left must be sources, optionally followed by TO and a directory. Checks on combinations of
 * options come after that, and the question about the directory comes last. A line that is
 * refused, or that only asks for help or the version, prints its text and ends the run by throwing
 * RunEnd, so no caller handles an error result.
 */
#include "run/command_line.h"

#include <algorithm>

#include "core/run_error.h"
#include "core/text.h"
#include "run/paths.h"
#include "run/sources.h"

namespace verto {

namespace {

// Takes the first argument equal to `word` (any letter case) out of the
// list; true when there was one.
bool TakeOut(std::vector<std::string>& args, const std::string& word) {
  // `word` must be given in upper case, since only the argument is converted. Leaving right after
  // the erase keeps the index from running over a list that has shifted.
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
  // A second slash makes the word a path: /home/a.bas passes here and is judged later as a source.
  // /FOO has only the first slash, so it passes only if a file or folder of that name exists.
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
  // A negative key means that no answer came, and the message tells a closed terminal from a pipe.
  // Any other key that is not a yes counts as no. Both end the run with status 2, before anything
  // is converted.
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

std::vector<std::string> OptionLines() {
  return {
      "Options (anywhere on the line, like the switches):",
      "          verto [switches] [options] SOURCE... [TO DIRECTORY]",
      "          -y, --yes      answer the TO question yes without asking",
      "          -r, --recursive",
      "                         a SOURCE that is a folder stands for every *.BAS under",
      "                         it; with TO the outputs keep their paths below it",
      "          --includes     also convert the program's own $INCLUDE files into the",
      "                         TO directory, each where it stands (needs TO)",
      "          --notes        after the run, list every note as",
      "                         OUTPUT:LINE: note: WORDS [SOURCE:LINE]",
      "          --diff         write nothing; show each file's changes as a unified diff",
      "          --library DIR  name DIR (as the PowerBASIC machine sees it, e.g. C:\\PB) in",
      "                         the SCREEN13 library's $LINK and $INCLUDE lines",
      "          --decode       convert nothing; write the text of each QuickBASIC binary",
      "                         save (to standard output, or with TO under its name there)",
      "          -q, --quiet    no banner, progress or summary",
      "          -h, --help     show this text",
      "          --version      show the version",
      "          --             the arguments after it are no options",
  };
}

// Does not return: it ends in a throw, and ReadCommandLine relies on that by going on without a
// return after the call. `to_error` chooses both the stream and whether the options are listed.
void ShowUsage(RunContext& run, int status, bool to_error) {
  std::string text;
  for (const auto& line : UsageLines()) text += line + "\n";
  // --help shows the options too; after a refused command line the usage
  // text alone stands as it always did.
  if (!to_error) {
    for (const auto& line : OptionLines()) text += line + "\n";
  }
  if (to_error) {
    run.console.Err(text);
  } else {
    run.console.Out(text);
  }
  throw RunEnd(status);
}

namespace {

[[noreturn]] void RefuseOption(RunContext& run, const std::string& message) {
  run.console.Err("verto: " + message + "\nTry 'verto --help' for more information.\n");
  throw RunEnd(2);
}

// Takes --library DIR and --library=DIR out of `args`, up to "--". DIR is
// kept as the $LINK and $INCLUDE lines name it: with backslashes and
// without a trailing one, so that "C:\PB\" gives C:\PB\SCREEN13\SCREEN13.PBL.
std::vector<std::string> TakeLibraryOption(RunContext& run, const std::vector<std::string>& args) {
  // Runs before TakeOptions, which would refuse --library as unrecognized and could not tell its
  // DIR from a source.
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string folder;
    // The "--" itself is passed on with everything after it, because TakeOptions still has to find
    // it.
    if (args[i] == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    } else if (args[i] == "--library") {
      // The next word is taken as the folder whatever it looks like, so "--library -y" names a
      // folder "-y". The check for a last word must come first, as args[++i] would run past the
      // end.
      if (i + 1 == args.size()) RefuseOption(run, "option '--library' requires an argument");
      folder = args[++i];
    } else if (args[i].rfind("--library=", 0) == 0) {
      // "--library=" is 10 characters long, so "--library=C:\PB" leaves C:\PB.
      folder = args[i].substr(10);
    } else {
      rest.push_back(args[i]);
      continue;
    }
    if (folder.empty()) RefuseOption(run, "--library needs a folder name");
    // The cast keeps bytes from 0x80 up, as in accented names, from counting as control characters
    // where char is signed and they would be negative.
    auto breaksTheLine = [](char c) { return c == '"' || static_cast<unsigned char>(c) < ' '; };
    if (std::any_of(folder.begin(), folder.end(), breaksTheLine)) {
      RefuseOption(run, "--library " + folder +
                            ": the $LINK and $INCLUDE lines cannot name a folder with a double "
                            "quote or a control character");
    }
    folder = ReplaceAll(folder, "/", "\\");
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    // When the option is given more than once, the last folder stands.
    run.libraryDirectory = folder;
  }
  return rest;
}

// Takes the options out of `args` into run.options; the rest stays in
// order. After "--" nothing more is an option.
std::vector<std::string> TakeOptions(RunContext& run, const std::vector<std::string>& args) {
  RunOptions& options = run.options;
  std::vector<std::string> rest;
  bool literal = false;
  for (const std::string& arg : args) {
    // An empty argument and a lone "-" are too short to be options and stay in the list as
    // ordinary words.
    if (literal || arg.size() < 2 || arg[0] != '-') {
      rest.push_back(arg);
    } else if (arg == "--") {
      literal = true;
    } else if (arg[1] == '-') {
      if (arg == "--yes") {
        options.yes = true;
      } else if (arg == "--includes") {
        options.includes = true;
      } else if (arg == "--notes") {
        options.notes = true;
      } else if (arg == "--diff") {
        options.diff = true;
      } else if (arg == "--quiet") {
        options.quiet = true;
      } else if (arg == "--decode") {
        options.decode = true;
      } else if (arg == "--recursive") {
        options.recursive = true;
      } else {
        RefuseOption(run, "unrecognized option '" + arg + "'");
      }
    } else {
      // Short options can share one dash: -yq sets both yes and quiet. Each letter is checked by
      // itself, so -yx is refused at the x. The letter h is not known here, as ReadCommandLine
      // looks for -h only as a word of its own.
      for (size_t i = 1; i < arg.size(); ++i) {
        switch (arg[i]) {
          case 'y': options.yes = true; break;
          case 'q': options.quiet = true; break;
          case 'r': options.recursive = true; break;
          default: RefuseOption(run, "invalid option -- '" + std::string(1, arg[i]) + "'");
        }
      }
    }
  }
  return rest;
}

}  // namespace

void ReadCommandLine(RunContext& run, std::vector<std::string> args) {
  Context& ctx = run.ctx;
  ctx.run.changeRegTypes = true;
  if (args.empty()) ShowUsage(run, 2, true);
  // Help and version are looked for before anything is checked, so they answer even on a line that
  // would be refused. The first of them wins, and words behind "--" are not looked at.
  for (const auto& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") ShowUsage(run, 0, false);
    if (arg == "--version") {
      run.console.Out(std::string(kVersionLine) + "\n");
      throw RunEnd(0);
    }
  }
  args = TakeOptions(run, TakeLibraryOption(run, args));
  if (TakeOut(args, "/NOREGTYPE")) ctx.run.changeRegTypes = false;
  ctx.run.screen13Option = false;
  if (TakeOut(args, "/SCREEN13")) ctx.run.screen13Option = true;
  if (TakeOut(args, "/QBGRAPHICS")) ctx.run.qbGraphics = true;
  // The result is dropped and no setting changes, but the word has to leave the list or the check
  // below would refuse it as an unknown switch.
  TakeOut(args, "/PWBASIC");
  // Must follow the removal of the known switches, since whatever still begins with a slash is now
  // taken for a path or a mistake.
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
  // For "A.BAS B.BAS TO OUT", `to` is 2: the first two words are the sources and args[3] is the
  // directory. A fifth word would be args[to + 2], which is refused below. Without a TO, `to` is
  // the size of the list and every word is a source.
  std::vector<std::string> given(args.begin(), args.begin() + static_cast<long>(std::min(to, args.size())));
  const std::vector<bool> folders = CheckSourceArguments(run, given);
  if (to + 2 < args.size()) {
    RefuseOption(run, "unexpected argument after the TO directory: " + args[to + 2]);
  }
  run.outputDirectory.clear();
  if (to + 1 < args.size()) {
    std::string directory = args[to + 1];
    // The directory is kept twice: as it was typed, and as the full path that the checks and the
    // question use.
    run.outputDirectoryGiven = directory;
    run.outputDirectory = FullPathName(run, directory);
    // An empty full path counts as a missing directory without asking the file system about it.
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
    RefuseOption(run,
                 "--includes needs TO DIRECTORY: the converted includes keep their names "
                 "there, so the $INCLUDE lines still name them");
  }
  if (run.options.decode && (run.options.diff || run.options.notes || run.options.includes)) {
    RefuseOption(run, "--decode converts nothing, so it does not go with --diff, --notes or "
                      "--includes");
  }
  // Counts the sources after SetSources, not the words given, because one folder under --recursive
  // can stand for many files. Their texts would run together on standard output.
  if (run.options.decode && run.sources.size() > 1 && run.outputDirectory.empty()) {
    RefuseOption(run, "--decode of several sources needs TO DIRECTORY: each text is written "
                      "there under its source's name");
  }
  // Asked last, so that nobody answers a question for a command line that is then refused. --diff
  // writes nothing into the directory and needs no consent.
  if (!run.options.diff && !run.options.yes && !run.outputDirectory.empty()) {
    AskToUseDirectory(run);
  }
}

}  // namespace verto
