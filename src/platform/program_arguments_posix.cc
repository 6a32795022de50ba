#include "platform/program_arguments.h"

namespace verto {

// The shell has expanded the wildcards already.
std::vector<std::string> ProgramArguments(int argc, char** argv, FileSystem&) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool ProgramExpandsWildcards() { return false; }

}  // namespace verto
