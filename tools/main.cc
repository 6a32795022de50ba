// The verto command: converts one QuickBASIC program for PowerBASIC.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/process.h"
#include "run/run.h"

#ifndef VERTO_INSTALLED_DATA_DIR
#define VERTO_INSTALLED_DATA_DIR "/usr/local/share/verto"
#endif

namespace {

// The directory of the keyword tables when VERTO is not set: beside the
// executable (the build tree), ../share/verto from it (an installed tree
// moved elsewhere), or where the install put them.
std::string DefaultHome(verto::FileSystem& files) {
  std::string here = verto::ExecutableDirectory();
  if (!here.empty()) {
    if (files.IsFile(here + "/pbonly.dat")) return here;
    std::string shared = here + "/../share/verto";
    if (files.IsFile(shared + "/pbonly.dat")) return files.CanonicalPath(shared);
  }
  return VERTO_INSTALLED_DATA_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  verto::InstallInterruptHandlers();
  verto::DiskFileSystem files;
  verto::StdConsole console;
  verto::RunContext run(files, console);
  run.ctx.random.seed(static_cast<unsigned>(verto::SecondsSinceMidnight()));
  std::vector<std::string> args(argv + 1, argv + argc);
  const char* home = std::getenv("VERTO");
  return verto::RunVerto(run, args, home == nullptr ? "" : home, DefaultHome(files));
}
