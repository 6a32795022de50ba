/*
 * Turns the counts and notes of a conversion into text for the user. Summaries and advice go to
 * the console at once, while ListNotes stores its lines in the run and RunTable returns its own,
 * both for printing after the last file. The per-file functions read run.ctx.file, so they must
 * run before the next source replaces that state.
 */
#include "run/report.h"

#include <algorithm>
#include <cstdio>

#include "platform/path_syntax.h"

namespace verto {

namespace {

// `path` as the user named it: an output in the TO directory is named
// through the directory as the command line gave it, not its full path.
std::string AsGiven(const RunContext& run, const std::string& path) {
  const std::string& full = run.outputDirectory;
  std::string given = run.outputDirectoryGiven;
  // The separator test keeps a sibling out: with "/w/out" given as "out/", "/w/out/P.VRT" becomes
  // "out/P.VRT", but "/w/out2/P.VRT" is returned unchanged.
  if (full.empty() || given.empty() || path.size() <= full.size() ||
      path.compare(0, full.size(), full) != 0 || !IsPathSeparator(path[full.size()])) {
    return path;
  }
  while (given.size() > 1 && IsPathSeparator(given.back())) given.pop_back();
  return JoinPath(given, path.substr(full.size() + 1));
}

}  // namespace

bool ShowsProgress(const RunContext& run) { return !run.options.quiet && !run.options.diff; }

void ShowFileSummary(RunContext& run, const FileOutput& out, bool head) {
  const Context& ctx = run.ctx;
  if (ctx.file.attentionCount == 0 || !ShowsProgress(run)) return;
  // Notes count output lines without the support lines, so a note at 12 behind 40 support lines is
  // shown as 52. ListNotes gets the same kind of shift from its caller as `headLines`.
  const long offset = head ? static_cast<long>(ctx.program.supportLines.size()) : 0;
  std::string text = head ? "" : out.source + ": ";
  text += std::to_string(ctx.file.lineCounter) + " source lines converted; " +
          std::to_string(ctx.file.attentionCount) +
          (ctx.file.attentionCount == 1 ? " output line needs your attention, at line"
                                   : " output lines need your attention, at lines");
  const size_t shown = std::min(ctx.file.notes.size(), kShownAttentionLines);
  for (size_t i = 0; i < shown; ++i) {
    text += (i == 0 ? " " : ", ") + std::to_string(ctx.file.notes[i].outputLine + offset);
  }
  // Compares with the full count, not the stored notes, so the dots appear whenever some line goes
  // unlisted: 3 counted and 2 shown gives "5, 9 ...".
  if (ctx.file.attentionCount > static_cast<long>(shown)) text += " ...";
  run.console.Out(text + "\n");
}

void ShowAdvice(RunContext& run, const std::string& text) {
  if (ShowsProgress(run)) {
    run.console.Out(text);
  } else {
    run.console.Err(text);
  }
}

void ShowByteOrderMark(RunContext& run, const std::string& source) {
  ShowAdvice(run, source + " starts with a UTF-8 byte order mark; it is left out.\n");
}

void ListNotes(RunContext& run, const FileOutput& out, long headLines) {
  for (const Note& note : run.ctx.file.notes) {
    run.noteLines.push_back(AsGiven(run, out.output) + ":" +
                            std::to_string(note.outputLine + headLines) +
                            ": note: " + note.words + " [" + out.source + ":" +
                            std::to_string(note.sourceLine) + "]");
  }
}

std::vector<std::string> RunTable(const std::vector<FileResult>& results) {
  // The headings are an ordinary first row, so they take part in the column widths.
  std::vector<std::vector<std::string>> rows = {{"Source", "Output", "Lines", "Notes", "Result"}};
  long lines = 0, notes = 0, converted = 0, included = 0, failed = 0;
  for (const FileResult& r : results) {
    std::string result;
    switch (r.kind) {
      case FileResult::Kind::kConverted:
        result = "converted";
        ++converted;
        break;
      case FileResult::Kind::kIncluded:
        result = "included by " + r.includedBy;
        ++included;
        break;
      case FileResult::Kind::kFailed:
        result = "failed: " + r.failure;
        ++failed;
        break;
    }
    if (!r.remark.empty()) result += " (" + r.remark + ")";
    // A failed file shows "-" for both counts and adds nothing to the totals; an included one
    // counts like a converted one.
    const bool done = r.kind != FileResult::Kind::kFailed;
    if (done) {
      lines += r.lines;
      notes += r.notes;
    }
    rows.push_back({r.source, r.output, done ? std::to_string(r.lines) : "-",
                    done ? std::to_string(r.notes) : "-", result});
  }
  // Result, the fifth column, is not measured: it ends the line, so a long failure text widens
  // nothing.
  size_t width[4] = {0, 0, 0, 0};
  for (const auto& row : rows) {
    for (size_t c = 0; c < 4; ++c) width[c] = std::max(width[c], row[c].size());
  }
  std::vector<std::string> text;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < 4; ++c) {
      const std::string& cell = row[c];
      // The subtraction cannot wrap below zero, since the width is the maximum over these same
      // rows.
      std::string pad(width[c] - cell.size(), ' ');
      line += c < 2 ? cell + pad : pad + cell;  // names to the left, counts to the right
      line += "  ";
    }
    text.push_back(line + row[4]);
  }
  auto count = [](long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // Each result raised exactly one of the three counters, so they add up to the number of files,
  // as in "3 files: 1 converted, 1 included, 1 failed; 120 source lines, 1 note".
  text.push_back(count(static_cast<long>(results.size()), "file", "files") + ": " +
                 std::to_string(converted) + " converted, " + std::to_string(included) +
                 " included, " + std::to_string(failed) + " failed; " +
                 count(lines, "source line", "source lines") + ", " + count(notes, "note", "notes"));
  return text;
}

}  // namespace verto
