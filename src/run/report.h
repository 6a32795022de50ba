// What the run tells the user about the files it converted: the summary
// after each file, the table after a run of several, the list of notes.
#ifndef VERTO_RUN_REPORT_H_
#define VERTO_RUN_REPORT_H_

#include <string>
#include <vector>

#include "run/run_context.h"

namespace verto {

// Whether the banner, progress and summaries are shown (not with --quiet
// or --diff).
bool ShowsProgress(const RunContext& run);
// The line after a file that has notes: how many lines were converted and
// which output lines need attention. A source's output has the support
// lines before its own (`head`); an include's line names the include.
void ShowFileSummary(RunContext& run, const FileOutput& out, bool head);
// Prints advice about a file: with the summaries, or where warnings go when
// those are not shown (--quiet, --diff).
void ShowAdvice(RunContext& run, const std::string& text);
// Says that `source` began with a UTF-8 byte order mark, which was left out:
// with the summaries, or where warnings go when those are not shown.
void ShowByteOrderMark(RunContext& run, const std::string& source);
// Adds the file's notes to the run's list, one line each in the form
// OUTPUT:LINE: note: WORDS [SOURCE:LINE], the paths as the command line
// gave them (an output through the TO directory as given).
void ListNotes(RunContext& run, const FileOutput& out, long headLines);
// The table of every file of the run and its totals.
std::vector<std::string> RunTable(const std::vector<FileResult>& results);

}  // namespace verto

#endif  // VERTO_RUN_REPORT_H_
