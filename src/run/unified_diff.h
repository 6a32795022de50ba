// A unified diff, as `diff -u` shows it, from a map of which part of the new
// text each part of the old text became.
#ifndef VERTO_RUN_UNIFIED_DIFF_H_
#define VERTO_RUN_UNIFIED_DIFF_H_

#include <string>
#include <string_view>
#include <vector>

namespace verto {

// Where a part of the old text ends, and where the part of the new text it
// became ends; a part with nothing of the old text is an insertion.
struct DiffPiece {
  size_t oldEnd;
  size_t newEnd;
};

// The diff from `oldText` to `newText`, which the pieces cut into
// consecutive parts (what follows the last piece is one more), with
// `context` unchanged lines around each change; "" when nothing changed.
// Lines are what patch reads: each ends at an LF and keeps every byte (a CR
// before the LF, a lone CR, a Ctrl-Z), and a last line without an LF is
// marked "\ No newline at end of file". Parts that end inside a line are
// joined to the next ones until both texts are at a line start.
std::string UnifiedDiff(const std::string& oldName, const std::string& newName,
                        std::string_view oldText, std::string_view newText,
                        const std::vector<DiffPiece>& pieces, int context = 3);

}  // namespace verto

#endif  // VERTO_RUN_UNIFIED_DIFF_H_
