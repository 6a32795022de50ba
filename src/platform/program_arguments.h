// The program's arguments, and the wildcard expansion that a shell does on
// POSIX systems and verto does itself on Windows.
#ifndef VERTO_PLATFORM_PROGRAM_ARGUMENTS_H_
#define VERTO_PLATFORM_PROGRAM_ARGUMENTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace verto {

// The arguments after the program's name, as UTF-8 text. On Windows they
// come from the wide command line (SplitCommandLine) and their wildcards
// are expanded (ExpandWildcards), since cmd.exe passes `*.BAS` on as typed.
std::vector<std::string> ProgramArguments(int argc, char** argv, FileSystem& files);
// True when ProgramArguments expands wildcards: an argument that still
// holds `*` or `?` matched nothing.
bool ProgramExpandsWildcards();

// One argument of a command line; `quoted` when a `*` or `?` in it stood
// inside quotes, which keep it from being expanded.
struct CommandArgument {
  std::string text;
  bool quoted = false;
};

// The arguments of a Windows command line after the program's name, split
// as the Microsoft C runtime splits them: blanks separate, quotes group
// ("" inside quotes is one quote), backslashes are literal except before a
// quote, where each pair gives one and an odd one makes the quote literal.
std::vector<CommandArgument> SplitCommandLine(std::string_view line);

// True when `name` matches `pattern` (`*` any run of characters, `?` any
// one), letters in any case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
// Each argument with `*` or `?` (quoted ones and options aside) becomes the
// paths it matches, in any directory part too, sorted by name with letter
// case ignored; names that begin with "." match only a pattern that does.
// An argument that matches nothing stays as it is.
std::vector<std::string> ExpandWildcards(FileSystem& files,
                                         const std::vector<CommandArgument>& args);

}  // namespace verto

#endif  // VERTO_PLATFORM_PROGRAM_ARGUMENTS_H_
