#include "run/unified_diff.h"

#include <algorithm>

namespace verto {

namespace {

// One line of the edit: kept, removed or added.
struct Edit {
  char kind;  // ' ', '-' or '+'
  const std::string* text;
};

// "start,count" of a hunk side; the count is left out when it is 1, and a
// side without lines names the line before it, as diff -u does.
std::string Range(long before, long count) {
  if (count == 1) return std::to_string(before + 1);
  return std::to_string(count == 0 ? before : before + 1) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(const std::string& oldName, const std::string& newName,
                        const std::vector<DiffPiece>& pieces, int context) {
  // A piece that comes out as it went in is kept line by line; any other
  // is removed and added whole. Like diff -u, a run of changed pieces shows
  // all its removed lines before all its added ones.
  std::vector<Edit> edits;
  std::vector<Edit> added;
  for (const DiffPiece& piece : pieces) {
    const std::vector<std::string>& old = *piece.oldLines;
    bool same = old.size() == piece.newCount &&
                std::equal(old.begin(), old.end(), piece.newLines);
    if (same) {
      edits.insert(edits.end(), added.begin(), added.end());
      added.clear();
      for (const std::string& line : old) edits.push_back({' ', &line});
      continue;
    }
    for (const std::string& line : old) edits.push_back({'-', &line});
    for (size_t i = 0; i < piece.newCount; ++i) added.push_back({'+', piece.newLines + i});
  }
  edits.insert(edits.end(), added.begin(), added.end());
  const long n = static_cast<long>(edits.size());
  auto changed = [&](long i) { return edits[static_cast<size_t>(i)].kind != ' '; };
  // Old and new lines before each edit, for the hunk headers.
  std::vector<long> oldBefore(static_cast<size_t>(n) + 1, 0), newBefore(static_cast<size_t>(n) + 1, 0);
  for (long i = 0; i < n; ++i) {
    char kind = edits[static_cast<size_t>(i)].kind;
    oldBefore[static_cast<size_t>(i) + 1] = oldBefore[static_cast<size_t>(i)] + (kind != '+');
    newBefore[static_cast<size_t>(i) + 1] = newBefore[static_cast<size_t>(i)] + (kind != '-');
  }
  std::string text;
  long done = 0;
  for (long i = 0; i < n;) {
    while (i < n && !changed(i)) ++i;
    if (i == n) break;
    long start = std::max(done, i - context);
    long last = i;  // the last change of the hunk
    for (long j = i + 1; j < n && j <= last + 2 * context + 1; ++j) {
      if (changed(j)) last = j;
    }
    long end = std::min(n, last + 1 + context);
    if (text.empty()) text = "--- " + oldName + "\n+++ " + newName + "\n";
    long oldCount = oldBefore[static_cast<size_t>(end)] - oldBefore[static_cast<size_t>(start)];
    long newCount = newBefore[static_cast<size_t>(end)] - newBefore[static_cast<size_t>(start)];
    text += "@@ -" + Range(oldBefore[static_cast<size_t>(start)], oldCount) + " +" +
            Range(newBefore[static_cast<size_t>(start)], newCount) + " @@\n";
    for (long k = start; k < end; ++k) {
      const Edit& edit = edits[static_cast<size_t>(k)];
      text += edit.kind;
      text += *edit.text;
      text += '\n';
    }
    done = end;
    i = end;
  }
  return text;
}

}  // namespace verto
