// Finding the file that an $INCLUDE metacommand names, as QuickBASIC finds
// it from the program's folder, and where its converted form goes.
#ifndef VERTO_RUN_INCLUDES_H_
#define VERTO_RUN_INCLUDES_H_

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "run/run_context.h"

namespace verto {

// How an include was found.
enum class IncludeFoundBy {
  kNone,          // not found
  kAsWritten,     // the relative path as written, from the including file's folder
  kTrailingPart,  // a trailing part of the path, from that folder or a parent
  kIncludeDir,    // in a folder of --include-dir
};

struct FoundInclude {
  std::string path;  // the file as found (its names as on disk); "" when none
  IncludeFoundBy by = IncludeFoundBy::kNone;
  std::vector<std::string> searched;  // the folders looked in, for the warning
};

// Where a lookup looks besides the path as written.
struct IncludeLookup {
  // The walk up the parent folders stops at this folder: the -r folder, or
  // a command-line source's own folder ("" is the current folder).
  std::string top;
  std::vector<std::string> includeDirs;  // --include-dir, in the order given
};

// Finds the file `name` (as the metacommand writes it: "\" or "/" between
// its parts, perhaps a drive or a root) for `includingFile`, letter case
// ignored in every part: the relative path from the including file's
// folder; then the longest trailing part of the path that names a file from
// that folder or one of its parents up to `lookup.top`; then in each
// include folder, the path as written and its trailing parts. Only a
// regular file is found.
FoundInclude FindInclude(FileSystem& files, const std::string& includingFile,
                         const std::string& name, const IncludeLookup& lookup);

// `path` with "." parts and doubled separators dropped and each ".." that
// follows a name taken back with it; "/" between the parts.
std::string NormalPath(const std::string& path);
// True when the normal path `path` is `folder` or lies below it.
bool PathIsInside(const std::string& path, const std::string& folder);
// The DOS path ("\" between its parts) from the folder `from` to the file
// `to`, both normal paths of one tree.
std::string RelativeDosPath(const std::string& from, const std::string& to);

// Where the converted include goes, and what the $INCLUDE line then names.
struct IncludePlace {
  std::string output;
  std::string lineName;  // the new name of the $INCLUDE line; "" when it stays
};

// The place of the converted include `found` (named `name`) of a file whose
// output is `includerOutput`. A relative path found as written that stays
// inside `outputDirectory` is written at that path from the includer's
// output, the line unchanged. Any other goes to its mirrored place below
// `outputDirectory` when it lies inside `treeRoot` (the -r folder; "" for
// none), else beside the includer's output; the line then names it by its
// relative DOS path.
IncludePlace PlaceInclude(const std::string& name, const FoundInclude& found,
                          const std::string& includerOutput, const std::string& outputDirectory,
                          const std::string& treeRoot);

// The folder whose parents' walk stops a lookup for the source `source`
// of the command line, and the -r folder it lies in ("" for none).
struct SourcePlace {
  std::string searchTop;
  std::string treeRoot;
};
SourcePlace SourcePlaceOf(const RunContext& run, const std::string& source);

// The file that an $INCLUDE metacommand of this source line names ("" for
// none): a line that is only a comment (after ' or REM) starting with
// $INCLUDE, its name between quotes; QB.BI and QBX.BI are no includes.
std::string IncludeNameOf(std::string_view line);

// With --includes, before anything is converted: follows the includes of
// every source and refuses the run (after saying which, RunEnd 2) when two
// different files would be written to one path.
void CheckIncludeOutputs(RunContext& run);

}  // namespace verto

#endif  // VERTO_RUN_INCLUDES_H_
