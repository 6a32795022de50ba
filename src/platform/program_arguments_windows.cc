#include "platform/program_arguments.h"

#include <windows.h>
// (shellapi.h needs windows.h before it.)
#include <shellapi.h>

#include "platform/windows_text.h"

// MinGW's startup code would expand wildcards in argv by its own rules;
// verto expands them itself, the same way on every system.
extern "C" {
int _dowildcard = 0;
}

namespace verto {

std::vector<std::string> ProgramArguments(int argc, char** argv, FileSystem& files) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 1; i < count; ++i) args.push_back(Utf8Text(wide[i]));
    LocalFree(wide);
  } else {
    args.assign(argv + 1, argv + argc);  // the ANSI arguments of the C runtime
  }
  return ExpandWildcards(files, args);
}

bool ProgramExpandsWildcards() { return true; }

}  // namespace verto
