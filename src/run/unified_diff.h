// A unified diff, as `diff -u` shows it, from a map of which new lines each
// piece of the old text became.
#ifndef VERTO_RUN_UNIFIED_DIFF_H_
#define VERTO_RUN_UNIFIED_DIFF_H_

#include <string>
#include <vector>

namespace verto {

// A piece of the old text and the new lines it became; a piece with no
// old lines is an insertion.
struct DiffPiece {
  const std::vector<std::string>* oldLines;
  const std::string* newLines;  // the first new line
  size_t newCount;
};

// The diff from the old lines to the new ones, piece by piece, with
// `context` unchanged lines around each change; "" when nothing changed.
std::string UnifiedDiff(const std::string& oldName, const std::string& newName,
                        const std::vector<DiffPiece>& pieces, int context = 3);

}  // namespace verto

#endif  // VERTO_RUN_UNIFIED_DIFF_H_
