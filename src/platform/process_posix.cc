/*
 * Spawns a child and waits for its status; the two lookups give "" when the system has no answer.
 */
#include "platform/process.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/path_syntax.h"

extern char** environ;

namespace verto {

int RunProgram(const std::string& path) {
  std::string program = path;
  // The list takes writable pointers, hence the copy of `path`; the null ends it.
  char* argv[] = {program.data(), nullptr};
  // The program gets the file-size limit's signal back: only this run
  // ignores it, to see a write fail instead.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  int started = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (started != 0) return -1;
  int status = 0;
  // A signal handler can interrupt the wait, so EINTR means waiting again for the same child.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Exit status 3 gives 3; a child ended by a signal has none and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so `n` alone bounds the text.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  return DirectoryPart(std::string(buffer, static_cast<size_t>(n)));
}

std::string EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? "" : value;
}

}  // namespace verto
