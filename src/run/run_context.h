// The state of one run of the program: the platform's files and console,
// the names the command line gave, the work file, and the conversion state.
#ifndef VERTO_RUN_RUN_CONTEXT_H_
#define VERTO_RUN_RUN_CONTEXT_H_

#include <array>
#include <memory>
#include <string>

#include "core/context.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

namespace verto {

// The file that stood at the head of the output in earlier versions; a
// stale one in the current directory is removed.
inline constexpr const char* kSupportFileName = "InitZ973.Ini";

struct RunContext {
  RunContext(FileSystem& file_system, Console& console_device)
      : files(file_system), console(console_device) {}

  FileSystem& files;
  Console& console;
  Context ctx;  // the conversion state

  std::string homeDirectory;
  std::string inputFileName;
  std::string outputDirectory;
  std::string outputFileName;

  // Work files by conversion depth; entry conversionDepth is in use.
  std::array<std::string, 16> temporaryFiles;
  int conversionDepth = 0;
  std::unique_ptr<TextWriter> workFile;
};

}  // namespace verto

#endif  // VERTO_RUN_RUN_CONTEXT_H_
