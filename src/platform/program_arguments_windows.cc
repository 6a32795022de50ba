#include "platform/program_arguments.h"

#include <windows.h>

#include "platform/command_line_split.h"
#include "platform/wildcards.h"
#include "platform/windows_text.h"

// MinGW's startup code would expand wildcards in argv by its own rules;
// verto expands them itself, the same way on every system.
extern "C" {
int _dowildcard = 0;
}

namespace verto {

std::vector<std::string> ProgramArguments(int argc, char** argv, FileSystem& files) {
  const wchar_t* line = GetCommandLineW();
  std::vector<CommandArgument> args;
  if (line != nullptr) {
    args = SplitCommandLine(Utf8Text(line));
  } else {
    for (int i = 1; i < argc; ++i) args.push_back({argv[i]});  // the C runtime's own
  }
  return ExpandWildcards(files, args);
}

bool ProgramExpandsWildcards() { return true; }

}  // namespace verto
