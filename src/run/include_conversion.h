// The conversion of an include file with --includes: the $INCLUDE line
// that names it found and placed, then the file converted where that line
// stands, with the state of the file naming it, into an output of its own.
#ifndef VERTO_RUN_INCLUDE_CONVERSION_H_
#define VERTO_RUN_INCLUDE_CONVERSION_H_

#include <string>

#include "platform/text_file.h"
#include "run/progress.h"
#include "run/run_context.h"

namespace verto {

// An include that the line just read names, found and placed, to be
// converted once that line is written.
struct PendingInclude {
  std::string path;
  std::string output;
  long line = 0;
};

// Finds the file that the $INCLUDE just read names and where its converted
// form goes, and makes the line name that place; false, after saying why,
// when it is not converted.
bool PrepareInclude(RunContext& run, const std::string& name, Progress* progress,
                    PendingInclude& pending);

// Converts the lines of `source` from where it stands to its end (the
// driver's loop, which converts the includes it meets in turn).
using LinesConverter = void (*)(RunContext& run, LineReader& source, Progress* progress);

// Converts the include that PrepareInclude placed, where it stands: with
// the state of the file naming it, into its own file, with no support
// lines of its own. Its lines are converted by `convertLines`.
void ConvertInclude(RunContext& run, const PendingInclude& include, LinesConverter convertLines);

}  // namespace verto

#endif  // VERTO_RUN_INCLUDE_CONVERSION_H_
