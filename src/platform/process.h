// Starting another program, and what the process knows of its setting.
#ifndef VERTO_PLATFORM_PROCESS_H_
#define VERTO_PLATFORM_PROCESS_H_

#include <string>

namespace verto {

// Runs the program at `path` directly (no command interpreter), without
// arguments, and waits for it. Returns its exit status, or -1 when it could
// not be started.
int RunProgram(const std::string& path);

// The directory that holds the running executable, "" when unknown.
std::string ExecutableDirectory();

// The value of an environment variable as UTF-8, "" when it is not set.
std::string EnvironmentVariable(const std::string& name);

}  // namespace verto

#endif  // VERTO_PLATFORM_PROCESS_H_
