#include "run/work_file.h"

#include <cerrno>

#include "core/run_error.h"
#include "platform/path_syntax.h"
#include "run/support_file.h"

namespace verto {

namespace {

[[noreturn]] void FailWorkFile(const FileOutput& out, const char* action, int err) {
  FileFailure(kSiteWorkFile, std::string(action) + " the work file for", out.output, err);
}

// Hands lines to the file being converted: its work file, or memory for
// --diff; with --includes their bytes are counted into its checksum.
void WriteOutputLines(RunContext& run, const OutputLines& lines) {
  FileOutput& out = *run.current();
  if (run.options.includes) out.sum.Add(lines.text());
  if (run.options.diff) {
    out.text.append(lines.text());
    return;
  }
  // The lines are held with their CR LF ends: they go out as they stand.
  TextWriter& work = out.work.writer();
  work.WriteRaw(lines.text());
  // A full disk or the file-size limit ends the conversion at once.
  if (work.error() != 0) FailWorkFile(out, "cannot write", work.error());
}

}  // namespace

void MakeOutputFolder(RunContext& run, const std::string& output) {
  const std::string folder = DirectoryPart(output);
  if (folder.empty() || run.files.KindOf(folder) == PathKind::kDirectory) return;
  if (!run.files.MakeDirectories(folder)) {
    FileFailure(kSiteOutputFile, "cannot make the folder", folder, run.files.LastError());
  }
}

void OpenWorkFile(RunContext& run) {
  FileOutput& out = *run.current();
  if (out.work.Create(run.files, run.console, run.ctx.run.random, out.output)) return;
  const int err = out.work.error();
  if (err == EEXIST) Fail(75, kSiteWorkFile, "no free name for the work file for " + out.output);
  FailWorkFile(out, "cannot create", err);
}

void CloseWorkFile(RunContext& run) {
  TempFile& work = run.current()->work;
  if (!work.open()) return;
  if (!work.Close()) FailWorkFile(*run.current(), "cannot write", work.error());
}

void FlushOutputLines(RunContext& run) {
  Context& ctx = run.ctx;
  WriteOutputLines(run, ctx.file.outputLines);
  ctx.file.workLineCount += static_cast<long>(ctx.file.outputLines.size());
  ctx.file.outputLines.clear();
}

}  // namespace verto
