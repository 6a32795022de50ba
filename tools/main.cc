// The verto command: converts QuickBASIC programs for PowerBASIC.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/interrupts.h"
#include "platform/path_syntax.h"
#include "platform/process.h"
#include "platform/program_arguments.h"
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
    if (files.IsFile(verto::JoinPath(here, "pbonly.dat"))) return here;
    std::string shared = verto::JoinPath(here, "../share/verto");
    if (files.IsFile(verto::JoinPath(shared, "pbonly.dat"))) return files.CanonicalPath(shared);
  }
  return VERTO_INSTALLED_DATA_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  verto::InstallInterruptHandlers();
  verto::DiskFileSystem files;
  verto::StdConsole console;
  verto::RunContext run(files, console);
  run.ctx.run.random.seed(static_cast<unsigned>(verto::SecondsSinceMidnight()));
  run.wildcardsExpanded = verto::ProgramExpandsWildcards();
  std::vector<std::string> args = verto::ProgramArguments(argc, argv, files);
  return verto::RunVerto(run, args, verto::EnvironmentVariable("VERTO"), DefaultHome(files));
}
