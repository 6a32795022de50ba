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
// come from the wide command line and their wildcards are expanded
// (ExpandWildcards), since cmd.exe passes `*.BAS` on as typed.
std::vector<std::string> ProgramArguments(int argc, char** argv, FileSystem& files);
// True when ProgramArguments expands wildcards: an argument that still
// holds `*` or `?` matched nothing.
bool ProgramExpandsWildcards();

// True when `name` matches `pattern` (`*` any run of characters, `?` any
// one), letters in any case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
// Each argument with `*` or `?` (options aside) becomes the paths it
// matches, in any directory part too, sorted by name with letter case
// ignored; names that begin with "." match only a pattern that does. An
// argument that matches nothing stays as it is.
std::vector<std::string> ExpandWildcards(FileSystem& files, const std::vector<std::string>& args);

}  // namespace verto

#endif  // VERTO_PLATFORM_PROGRAM_ARGUMENTS_H_
