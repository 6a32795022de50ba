#include "run/command_line.h"

#include "core/run_error.h"
#include "core/text.h"
#include "run/paths.h"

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

// A wildcard, or a "/" word that is neither a known switch nor a path.
bool IsInvalidParameter(RunContext& run, const std::string& arg) {
  if (Contains(arg, "*") || Contains(arg, "?")) return true;
  if (!arg.empty() && arg[0] == '/' && arg.find('/', 1) == std::string::npos) {
    return !run.files.IsFile(arg) && !run.files.IsDirectory(arg);
  }
  return false;
}

void AskToUseDirectory(RunContext& run) {
  run.console.Out("Directory " + run.outputDirectory +
                  " already exists.  Use it? \xC2\xAB" "Yes\xC2\xBB\n");
  int key = run.console.ReadKey();
  // Enter is CR from a DOS keyboard and LF from a POSIX pipe.
  if (key == 13 || key == 10 || key == 'Y' || key == 'y') return;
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

void ShowUsage(RunContext& run, int status, bool to_error) {
  std::string text;
  for (const auto& line : UsageLines()) text += line + "\n";
  if (to_error) {
    run.console.Err(text);
  } else {
    run.console.Out(text);
  }
  throw RunEnd(status);
}

void ReadCommandLine(RunContext& run, std::vector<std::string> args) {
  Context& ctx = run.ctx;
  ctx.changeRegTypes = 1;
  if (args.empty()) ShowUsage(run, 2, true);
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") ShowUsage(run, 0, false);
    if (arg == "--version") {
      run.console.Out(std::string(kVersionLine) + "\n");
      throw RunEnd(0);
    }
  }
  if (TakeOut(args, "/NOREGTYPE")) ctx.changeRegTypes = 0;
  ctx.screen13Option = 0;
  if (TakeOut(args, "/SCREEN13")) ctx.screen13Option = 1;
  if (TakeOut(args, "/QBGRAPHICS")) ctx.qbGraphics = 1;
  TakeOut(args, "/PWBASIC");
  for (const auto& arg : args) {
    if (IsInvalidParameter(run, arg)) {
      run.console.Err("\nINVALID PARAMETER: " + arg + "\n");
      ShowUsage(run, 2, true);
    }
  }
  run.inputFileName = args.empty() ? "" : args[0];
  if (!run.files.IsFile(run.inputFileName)) {
    run.console.Err("Cannot find " + run.inputFileName + "\n");
    throw RunEnd(2);
  }
  run.outputDirectory.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    if (UpperCase(args[i]) == "TO") {
      if (i + 1 < args.size()) {
        std::string directory = args[i + 1];
        run.outputDirectory = FullPathName(run, directory);
      }
      break;
    }
  }
  if (!run.outputDirectory.empty() && run.files.IsDirectory(run.outputDirectory)) {
    AskToUseDirectory(run);
  }
}

}  // namespace verto
