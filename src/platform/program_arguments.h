// The program's arguments, as the system hands them over.
#ifndef VERTO_PLATFORM_PROGRAM_ARGUMENTS_H_
#define VERTO_PLATFORM_PROGRAM_ARGUMENTS_H_

#include <string>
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

}  // namespace verto

#endif  // VERTO_PLATFORM_PROGRAM_ARGUMENTS_H_
