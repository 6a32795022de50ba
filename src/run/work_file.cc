#include "run/work_file.h"

#include <cerrno>
#include <span>

#include "core/run_error.h"
#include "platform/path_syntax.h"
#include "run/support_file.h"

namespace verto {

namespace {

[[noreturn]] void FailWorkFile(const FileOutput& out, const char* action, int err) {
  FileFailure(kSiteWorkFile, std::string(action) + " the work file for", out.output, err);
}

// The memory that the open files' held output bytes take.
size_t HeldBytes(const RunContext& run) {
  size_t bytes = 0;
  for (const auto& open : run.openFiles) bytes += open->held.footprint();
  return bytes;
}

// Hands lines to the file being converted: to memory while the open files'
// held bytes stay within the budget, then to its work file, which takes
// every later line (so that the memory holds the output's first bytes and
// the work file the rest); or to memory for --diff. With --includes their
// bytes are counted into its checksum. The lines are held where they stand
// when they were written in the held output's room (then nothing is copied).
void WriteOutputLines(RunContext& run, OutputLines& lines) {
  FileOutput& out = *run.current();
  if (run.options.includes) out.sum.Add(lines.text());
  if (run.options.diff) {
    out.text.append(lines.text());
    lines.clear();
    return;
  }
  if (!out.work.made()) {
    if (HeldBytes(run) + lines.bytes() <= run.heldOutputBudget) {
      if (lines.text().data() != out.held.end()) {
        out.held.Add(lines.text());
        lines.clear();
        return;
      }
      out.held.Add(lines.text());  // counted where they stand
      lines.KeepInPlace();
      return;
    }
    if (!out.work.Create(run.files, run.console, run.ctx.run.random, out.output)) {
      const int err = out.work.error();
      if (err == EEXIST)
        Fail(75, kSiteWorkFile, "no free name for the work file for " + out.output);
      FailWorkFile(out, "cannot create", err);
    }
  }
  // The lines are held with their CR LF ends: they go out as they stand.
  TextWriter& work = out.work.writer();
  work.WriteRaw(lines.text());
  // A full disk or the file-size limit ends the conversion at once.
  if (work.error() != 0) FailWorkFile(out, "cannot write", work.error());
  lines.clear();
}

}  // namespace

void MakeOutputFolder(RunContext& run, const std::string& output) {
  const std::string folder = DirectoryPart(output);
  if (folder.empty() || run.files.KindOf(folder) == PathKind::kDirectory) return;
  if (!run.files.MakeDirectories(folder)) {
    FileFailure(kSiteOutputFile, "cannot make the folder", folder, run.files.LastError());
  }
}

void StartOutputFile(RunContext& run) {
  FileOutput& out = *run.current();
  CreateOutputTemporary(run, out.temporary, out.output, "output file");
  // From now on its lines are written in the room of its held output.
  out.heldRoom.run = &run;
  out.heldRoom.out = &out;
  run.ctx.file.outputLines.UseBlocks(&out.heldRoom);
}

void CloseWorkFile(RunContext& run) {
  TempFile& work = run.current()->work;
  if (!work.open()) return;
  if (!work.Close()) FailWorkFile(*run.current(), "cannot write", work.error());
}

void FlushOutputLines(RunContext& run) {
  Context& ctx = run.ctx;
  ctx.file.workLineCount += static_cast<long>(ctx.file.outputLines.size());
  WriteOutputLines(run, ctx.file.outputLines);  // and empties the list
}

std::span<char> HeldRoom::NextRoom(size_t bytes) {
  // The room left in the last block is not used once a new block is taken:
  // it counts against the budget as held.
  if (out->work.made() || HeldBytes(*run) + out->held.room() + bytes > run->heldOutputBudget) {
    return {};
  }
  return out->held.NewRoom(bytes);
}

}  // namespace verto
