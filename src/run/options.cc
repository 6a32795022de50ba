#include "run/options.h"

#include <algorithm>

#include "core/run_error.h"
#include "core/text.h"

namespace verto {

namespace {

// --library DIR: kept as the $LINK and $INCLUDE lines name it, with
// backslashes and without a trailing one, so that "C:\PB\" gives
// C:\PB\SCREEN13\SCREEN13.PBL. The last one counts.
void TakeLibraryFolder(RunContext& run, const std::string& value) {
  if (value.empty()) RefuseCommandLine(run, "--library needs a folder name");
  auto breaksTheLine = [](char c) { return c == '"' || static_cast<unsigned char>(c) < ' '; };
  if (std::any_of(value.begin(), value.end(), breaksTheLine)) {
    RefuseCommandLine(run, "--library " + value +
                               ": the $LINK and $INCLUDE lines cannot name a folder with a "
                               "double quote or a control character");
  }
  std::string folder = ReplaceAll(value, "/", "\\");
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  run.libraryDirectory = folder;
}

// --include-dir DIR: one more folder for the includes, after those given
// before it; it must be a folder.
void TakeIncludeFolder(RunContext& run, const std::string& value) {
  if (!run.files.IsDirectory(value)) {
    RefuseCommandLine(run, "--include-dir " + value + ": no such folder");
  }
  run.includeDirs.push_back(value);
}

constexpr OptionSpec kOptions[] = {
    {.longName = "yes", .shortName = 'y', .argument = "",
     .help = "answer the TO question yes without asking",
     .kind = OptionKind::kFlag, .flag = &RunOptions::yes},
    {.longName = "recursive", .shortName = 'r', .argument = "",
     .help = "a SOURCE that is a folder stands for every *.BAS under\n"
             "it; with TO the outputs keep their paths below it",
     .kind = OptionKind::kFlag, .flag = &RunOptions::recursive},
    {.longName = "includes", .shortName = 0, .argument = "",
     .help = "also convert the program's own $INCLUDE files into the\n"
             "TO directory, each where it stands (needs TO)",
     .kind = OptionKind::kFlag, .flag = &RunOptions::includes},
    {.longName = "include-dir", .shortName = 'I', .argument = "DIR",
     .help = "with --includes, look for include files in DIR too",
     .kind = OptionKind::kValue, .take = TakeIncludeFolder},
    {.longName = "notes", .shortName = 0, .argument = "",
     .help = "after the run, list every note as\n"
             "OUTPUT:LINE: note: WORDS [SOURCE:LINE]",
     .kind = OptionKind::kFlag, .flag = &RunOptions::notes},
    {.longName = "diff", .shortName = 0, .argument = "",
     .help = "write nothing; show each file's changes as a unified diff",
     .kind = OptionKind::kFlag, .flag = &RunOptions::diff},
    {.longName = "library", .shortName = 0, .argument = "DIR",
     .help = "name DIR (as the PowerBASIC machine sees it, e.g. C:\\PB) in\n"
             "the SCREEN13 library's $LINK and $INCLUDE lines",
     .kind = OptionKind::kValue, .take = TakeLibraryFolder},
    {.longName = "decode", .shortName = 0, .argument = "",
     .help = "convert nothing; write the text of each QuickBASIC binary\n"
             "save (to standard output, or with TO under its name there)",
     .kind = OptionKind::kFlag, .flag = &RunOptions::decode},
    {.longName = "quiet", .shortName = 'q', .argument = "",
     .help = "no banner, progress or summary",
     .kind = OptionKind::kFlag, .flag = &RunOptions::quiet},
    // -? and /? are what DOS and Windows programs take for help.
    {.longName = "help", .shortName = 'h', .argument = "",
     .help = "show this text (-? and /? too)",
     .kind = OptionKind::kHelp, .otherNames = {"-?", "/?"}},
    {.longName = "version", .shortName = 0, .argument = "",
     .help = "show the version",
     .kind = OptionKind::kVersion},
    {.longName = "", .shortName = 0, .argument = "",
     .help = "the arguments after it are no options",
     .kind = OptionKind::kEnd},
};

const OptionSpec* FindLong(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.kind != OptionKind::kEnd && option.longName == name) return &option;
  }
  return nullptr;
}

const OptionSpec* FindShort(char letter) {
  for (const OptionSpec& option : kOptions) {
    if (option.shortName != 0 && option.shortName == letter) return &option;
  }
  return nullptr;
}

// Does what `option` says, with `value` as the argument of a kValue.
OptionRequest Apply(RunContext& run, const OptionSpec& option, const std::string& value) {
  switch (option.kind) {
    case OptionKind::kFlag: run.options.*option.flag = true; break;
    case OptionKind::kValue: option.take(run, value); break;
    case OptionKind::kHelp: return OptionRequest::kHelp;
    case OptionKind::kVersion: return OptionRequest::kVersion;
    case OptionKind::kEnd: break;
  }
  return OptionRequest::kNone;
}

// The option's forms as --help names them: "-I, --include-dir DIR".
std::string Label(const OptionSpec& option) {
  std::string label;
  if (option.shortName != 0) label = std::string("-") + option.shortName + ", ";
  label += "--" + std::string(option.longName);
  if (!option.argument.empty()) label += " " + std::string(option.argument);
  return label;
}

}  // namespace

std::span<const OptionSpec> OptionTable() { return kOptions; }

std::vector<std::string> OptionLines() {
  // The forms are indented like the switches of the usage text; the help
  // starts in one column, below the forms when they leave it no two blanks.
  const std::string indent(10, ' ');
  constexpr size_t kHelpColumn = 25;
  std::vector<std::string> lines = {
      "Options (anywhere on the line, like the switches):",
      indent + "verto [switches] [options] SOURCE... [TO DIRECTORY]",
  };
  for (const OptionSpec& option : kOptions) {
    std::string line = indent + Label(option);
    if (line.size() + 2 > kHelpColumn) {
      lines.push_back(line);
      line.clear();
    }
    for (std::string_view help = option.help;;) {
      const size_t end = help.find('\n');
      line.resize(kHelpColumn, ' ');
      line += help.substr(0, end);
      lines.push_back(line);
      line.clear();
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
    }
  }
  return lines;
}

OptionRequest FindRequest(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    for (const OptionSpec& option : kOptions) {
      if (option.kind != OptionKind::kHelp && option.kind != OptionKind::kVersion) continue;
      const bool named =
          arg == "--" + std::string(option.longName) ||
          (option.shortName != 0 && arg == std::string("-") + option.shortName) ||
          (!arg.empty() && std::find(option.otherNames.begin(), option.otherNames.end(), arg) !=
                               option.otherNames.end());
      if (named) return option.kind == OptionKind::kHelp ? OptionRequest::kHelp
                                                         : OptionRequest::kVersion;
    }
  }
  return OptionRequest::kNone;
}

TakenOptions TakeOptions(RunContext& run, const std::vector<std::string>& args) {
  TakenOptions taken;
  for (size_t i = 0; i < args.size() && taken.request == OptionRequest::kNone; ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      taken.rest.push_back(arg);
    } else if (arg == "--") {
      taken.rest.insert(taken.rest.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (arg[1] == '-') {
      // --name, or --name=VALUE for an option that takes one.
      const size_t equals = arg.find('=');
      const OptionSpec* option = FindLong(std::string_view(arg).substr(2, equals - 2));
      if (option == nullptr ||
          (equals != std::string::npos && option->kind != OptionKind::kValue)) {
        RefuseCommandLine(run, "unrecognized option '" + arg + "'");
      }
      std::string value;
      if (option->kind == OptionKind::kValue) {
        if (equals != std::string::npos) {
          value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          RefuseCommandLine(run, "option '" + arg + "' requires an argument");
        }
      }
      taken.request = Apply(run, *option, value);
    } else {
      // Short options, joined or not; one that takes an argument takes the
      // rest of the word, or the next argument.
      for (size_t at = 1; at < arg.size() && taken.request == OptionRequest::kNone; ++at) {
        const OptionSpec* option = FindShort(arg[at]);
        if (option == nullptr) {
          RefuseCommandLine(run, "invalid option -- '" + std::string(1, arg[at]) + "'");
        }
        if (option->kind != OptionKind::kValue) {
          taken.request = Apply(run, *option, "");
          continue;
        }
        std::string value;
        if (at + 1 < arg.size()) {
          value = arg.substr(at + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          RefuseCommandLine(run, "option '-" + std::string(1, arg[at]) + "' requires an argument");
        }
        Apply(run, *option, value);
        break;
      }
    }
  }
  return taken;
}

void RefuseCommandLine(RunContext& run, const std::string& message) {
  run.console.Err("verto: " + message + "\nTry 'verto --help' for more information.\n");
  throw RunEnd(2);
}

}  // namespace verto
