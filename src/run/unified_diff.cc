#include "run/unified_diff.h"

#include <algorithm>

namespace verto {

namespace {

// One line of the edit: kept, removed or added, with its line end.
struct Edit {
  char kind;  // ' ', '-' or '+'
  std::string_view text;
};

// "start,count" of a hunk side; the count is left out when it is 1, and a
// side without lines names the line before it, as diff -u does.
std::string Range(long before, long count) {
  if (count == 1) return std::to_string(before + 1);
  return std::to_string(count == 0 ? before : before + 1) + "," + std::to_string(count);
}

// Appends the lines of `text` (each up to and with its LF) as edits.
void AddLines(std::vector<Edit>& edits, char kind, std::string_view text) {
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    const size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
    edits.push_back({kind, text.substr(0, length)});
    text.remove_prefix(length);
  }
}

// True when `at` is a line start of `text`: its start, its end, or just
// after an LF.
bool AtLineStart(std::string_view text, size_t at) {
  return at == 0 || at >= text.size() || text[at - 1] == '\n';
}

}  // namespace

std::string UnifiedDiff(const std::string& oldName, const std::string& newName,
                        std::string_view oldText, std::string_view newText,
                        const std::vector<DiffPiece>& pieces, int context) {
  // A part that comes out as it went in is kept line by line; any other is
  // removed and added whole. Like diff -u, a run of changed parts shows all
  // its removed lines before all its added ones.
  std::vector<Edit> edits;
  std::vector<Edit> added;
  size_t oldStart = 0, newStart = 0;
  auto addPart = [&](size_t oldEnd, size_t newEnd) {
    oldEnd = std::clamp(oldEnd, oldStart, oldText.size());
    newEnd = std::clamp(newEnd, newStart, newText.size());
    if (!AtLineStart(oldText, oldEnd) || !AtLineStart(newText, newEnd)) return;
    const std::string_view old = oldText.substr(oldStart, oldEnd - oldStart);
    const std::string_view now = newText.substr(newStart, newEnd - newStart);
    if (old == now) {
      edits.insert(edits.end(), added.begin(), added.end());
      added.clear();
      AddLines(edits, ' ', old);
    } else {
      AddLines(edits, '-', old);
      AddLines(added, '+', now);
    }
    oldStart = oldEnd;
    newStart = newEnd;
  };
  for (const DiffPiece& piece : pieces) addPart(piece.oldEnd, piece.newEnd);
  addPart(oldText.size(), newText.size());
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
      text += edit.text;
      if (edit.text.back() != '\n') text += "\n\\ No newline at end of file\n";
    }
    done = end;
    i = end;
  }
  return text;
}

}  // namespace verto
