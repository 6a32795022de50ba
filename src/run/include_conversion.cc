#include "run/include_conversion.h"

#include <utility>

#include "core/run_error.h"
#include "core/token_list.h"
#include "platform/path_syntax.h"
#include "run/binary_source.h"
#include "run/file_output.h"
#include "run/includes.h"
#include "run/output_names.h"
#include "run/report.h"
#include "run/work_file.h"

namespace verto {

namespace {

// True when `path` is being converted already: a file that includes itself.
bool IncludeIsOpen(RunContext& run, const std::string& path) {
  const std::string canonical = run.files.CanonicalPath(path);
  for (const auto& open : run.openFiles) {
    if (run.files.CanonicalPath(open->source) == canonical) return true;
  }
  return false;
}

// True when `output` is one of the run's sources.
bool IsRunSource(RunContext& run, const std::string& output) {
  if (run.sourceIdentities.empty()) {
    for (const std::string& source : run.sources) {
      run.sourceIdentities.insert(run.files.IdentityKey(source));
    }
  }
  const std::string key = run.files.IdentityKey(output);
  return !key.empty() && run.sourceIdentities.count(key) > 0;
}

// Makes the $INCLUDE line just written name `lineName`, after a note
// that says what it named before.
void RenameIncludeLine(Context& ctx, const std::string& lineName) {
  OutputLines& lines = ctx.file.outputLines;
  if (lines.empty()) return;
  std::string last(lines[lines.size() - 1]);
  const size_t word = last.find("$INCLUDE");
  const size_t open = word == std::string::npos ? word : last.find('"', word);
  const size_t close = open == std::string::npos ? open : last.find('"', open + 1);
  if (close == std::string::npos) return;
  const std::string named = last.substr(open + 1, close - open - 1);
  last.replace(open + 1, close - open - 1, lineName);
  OutputLines kept;
  for (size_t i = 0; i + 1 < lines.size(); ++i) kept.Add(lines[i]);
  lines = kept;
  EmitNoteLine(ctx, "'VERTO Ver 2 Comment: $INCLUDE named " + named +
                        "; it now names the converted include.");
  EmitLine(ctx, last);
}

}  // namespace

bool PrepareInclude(RunContext& run, const std::string& name, Progress* progress,
                    PendingInclude& pending) {
  const FileOutput& parent = *run.current();
  const long line = run.ctx.file.lineStartNumber;
  const std::string where = parent.source + ":" + std::to_string(line) + ": warning: ";
  FoundInclude found =
      FindInclude(run.files, parent.source, name, {parent.searchTop, run.includeDirs});
  const std::string& path = found.path;
  if (progress != nullptr) progress->Break();
  if (path.empty()) {
    std::string folders;
    for (const std::string& folder : found.searched) {
      folders += (folders.empty() ? "" : ", ") + folder;
    }
    run.console.Err(where + "include file " + name + " not found in " + folders +
                    "; it is not converted\n");
    return false;
  }
  if (IncludeIsOpen(run, path)) {
    run.console.Err(where + path + " includes itself; it is converted once\n");
    return false;
  }
  if (run.openFiles.size() >= kMaxOpenFiles) {
    run.console.Err(where + "includes nested too deep; " + path + " is not converted\n");
    return false;
  }
  IncludePlace place =
      PlaceInclude(name, found, parent.output, run.outputDirectory, parent.treeRoot);
  // Never over a source: the include itself or another of the run.
  if (!run.options.diff && OutputIsSource(run, path, place.output)) {
    run.console.Err(where + path + " is not converted: its output " + place.output +
                    " would be the include itself\n");
    return false;
  }
  if (!run.options.diff && IsRunSource(run, place.output)) {
    run.console.Err(where + path + " is not converted: its output " + place.output +
                    " would be a source of the run\n");
    return false;
  }
  const std::string canonical = run.files.CanonicalPath(path);
  auto [earlier, added] = run.includeOutputs.emplace(ComparablePath(place.output), canonical);
  if (!added && earlier->second != canonical) {
    run.console.Err(where + path + " is not converted: its output " + place.output +
                    " is the output of " + earlier->second + "\n");
    return false;
  }
  if (!place.lineName.empty()) RenameIncludeLine(run.ctx, place.lineName);
  pending = {path, place.output, line};
  return true;
}

void ConvertInclude(RunContext& run, const PendingInclude& include, LinesConverter convertLines) {
  const FileOutput& parent = *run.current();
  const std::string& path = include.path;
  const std::string& output = include.output;
  SourceText text = ReadSource(run, path);
  if (!text.refusal.empty()) {
    // Its text cannot be read, and the file naming it needs its state.
    Fail(kIllegalFunctionCall, kSiteSourceFile, "the include file " + text.refusal);
  }
  if (ShowsProgress(run)) {
    run.console.Out("Including " + path + " (" + parent.source + " line " +
                    std::to_string(include.line) + ") as " + output + "\n");
  }
  // (Each open file is held on its own, so `parent` stays valid.)
  FileOutput& out = OpenFile(run, path, output, parent.source);
  out.searchTop = parent.searchTop;
  out.treeRoot = parent.treeRoot;
  auto reader = StartSourceLines(run, text, out);
  run.results[out.row].kind = FileResult::Kind::kIncluded;
  // An include is converted with the state of the file that names it but
  // for the part of one file (its output lines, counts and notes), which
  // starts afresh and is put back after it.
  FileState includer;
  std::swap(includer, run.ctx.file);
  // An include has no head: its first line says which form it was read from.
  if (text.binary()) EmitLine(run.ctx, DecodedFromLine(text.version));
  if (!run.options.diff) {
    MakeOutputFolder(run, output);
    StartOutputFile(run);
  }
  // An include ends at the end of its file, like any source; one that is
  // empty has nothing to convert.
  if (!reader->AtEnd()) convertLines(run, *reader, nullptr);
  if (reader->error() != 0) FailToRead(*reader);
  reader.reset();
  FlushOutputLines(run);
  CloseWorkFile(run);
  FinishFile(run, out, false);
  ShowFileSummary(run, out, false);
  if (out.byteOrderMark) ShowByteOrderMark(run, out.source);
  CloseFile(run);
  std::swap(includer, run.ctx.file);
}

}  // namespace verto
