#include "run/driver.h"

#include <cstdio>
#include <utility>

#include "core/run_error.h"
#include "core/text.h"
#include "core/token_list.h"
#include "output/line_writer.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "reader/source_line.h"
#include "reader/untouched_line.h"
#include "run/basic_errors.h"
#include "run/binary_source.h"
#include "run/command_line.h"
#include "run/file_output.h"
#include "run/include_conversion.h"
#include "run/includes.h"
#include "run/keyword_tables.h"
#include "run/output_names.h"
#include "run/progress.h"
#include "run/report.h"
#include "run/support_file.h"
#include "run/work_file.h"

namespace verto {

namespace {

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds < 0 ? 0.0 : seconds);
  return text;
}

void ShowBanner(RunContext& run) {
  std::string text = std::string(kVersionLine) + "\n";
  for (const auto& line : CreditLines()) text += line + "\n";
  text += "\n";
  run.console.Out(text);
}

// The row of a tree's source that is not converted, and why.
void FailTreeSource(RunContext& run, const std::string& source, const std::string& output,
                    const std::string& cause) {
  FileResult result;
  result.source = source;
  result.output = output;
  result.kind = FileResult::Kind::kFailed;
  result.failure = cause;
  run.results.push_back(std::move(result));
}

// Converts the lines of `source` from where it stands to its end.
void ConvertLines(RunContext& run, LineReader& source, Progress* progress) {
  Context& ctx = run.ctx;
  FileOutput& out = *run.current();
  const bool keepPieces = run.options.diff;
  const bool undecoded = !out.undecoded.empty();
  // Runs of lines that the copy takes are written straight from the
  // reader's buffer (but with --diff, which cuts the output where each
  // source line ends, and for a binary save's undecoded lines).
  const bool copyRuns = ctx.run.copyUntouchedLines && !keepPieces && !undecoded;
  bool tryCopy = true;
  FileLineSource following(source);
  // Each line is converted where the reader holds it: the view lasts until
  // the reader reads again, for a continuation line or for the next line.
  std::string_view line;
  if (!source.ReadLineView(line)) {
    if (source.error() != 0) FailToRead(source);
    Fail(kInputPastEnd, kSiteSourceFile, "the source file holds no line to read");
  }
  for (;;) {
    ++ctx.file.physicalLineNumber;
    ctx.file.lineStartNumber = ctx.file.physicalLineNumber;
    if (!undecoded) {
      ConvertSourceLine(ctx, line, &following, tryCopy);
    } else {
      // A binary save's line that could not be decoded is noted where its
      // output lines begin, among the line's own notes.
      const long outputLine =
          ctx.file.workLineCount + static_cast<long>(ctx.file.outputLines.size()) + 1;
      const size_t noteIndex = ctx.file.notes.size();
      ConvertSourceLine(ctx, line, &following);
      NoteUndecodedLines(ctx, out.undecoded, outputLine, noteIndex);
    }
    PendingInclude include;
    const bool including = run.options.includes && ctx.line.includeRequested &&
                           !ctx.text.includeName.empty() &&
                           PrepareInclude(run, ctx.text.includeName, progress, include);
    ctx.line.includeRequested = false;
    if (keepPieces) {
      out.pieces.push_back(
          {static_cast<size_t>(source.Offset()), out.text.size() + ctx.file.outputLines.bytes()});
    }
    if (ctx.file.outputLines.bytes() >= kFlushBytes) FlushOutputLines(run);
    if (including) ConvertInclude(run, include, ConvertLines);
    if (progress != nullptr) progress->Update();
    tryCopy = true;
    if (copyRuns) {
      const CopiedLines copied = CopyUntouchedLines(ctx, source.Buffered(), kFlushBytes);
      if (copied.lines > 0) {
        ctx.file.physicalLineNumber += copied.lines;
        ctx.file.lineStartNumber = ctx.file.physicalLineNumber;
        if (ctx.file.outputLines.bytes() >= kFlushBytes) FlushOutputLines(run);
        if (progress != nullptr) progress->Update();
      }
      source.Skip(copied.bytes + copied.nextBytes);
      if (copied.nextBytes > 0) {
        // The line the copy stopped before, read where it stands (as
        // ReadLineView would give it): it is cut into tokens.
        line = copied.next;
        tryCopy = false;
        continue;
      }
    }
    if (!source.ReadLineView(line)) break;
  }
  if (source.error() != 0) FailToRead(source);
}

}  // namespace

void ConvertSourceLine(Context& ctx, std::string_view line, LineSource* source, bool tryCopy) {
  if (TokenizeSourceLine(ctx, line, source, tryCopy)) WriteConvertedLine(ctx);
}

void ConvertFile(RunContext& run, std::string fileName) {
  Context& ctx = run.ctx;
  ctx.program.absoluteNeeded = false;
  fileName = std::string(TrimBlanks(fileName));
  if (!run.files.IsFile(fileName)) {
    run.console.Err("Cannot find file: " + fileName + "\n");
    throw RunEnd(2);
  }
  const bool chatter = ShowsProgress(run);
  if (chatter && run.results.empty()) ShowBanner(run);
  std::string output = OutputFileName(run, fileName);
  if (chatter) run.console.Out("Converting " + fileName + " to " + output + "\n");
  // (The sources of a run of several were checked against every output
  // before the first was converted.)
  if (!run.options.diff && run.sources.size() == 1 && OutputIsSource(run, fileName, output)) {
    run.console.Err("VERTO: the output file " + output +
                    " would be the source file itself; nothing was written.\n"
                    "Rename the source or give another directory with TO.\n");
    throw RunEnd(2);
  }
  SourceText text = ReadSource(run, fileName);
  auto tree = run.treeSources.find(fileName);
  if (tree != run.treeSources.end()) {
    // A tree goes on past a file it cannot read: that file fails, named
    // with its cause.
    std::string cause;
    if (ShowRefusal(run, fileName, text)) {
      cause = text.binary() ? "not an ASCII file" : "not a text program";
    }
    if (cause.empty() && !text.binary() && text.reader->AtEnd()) {
      run.console.Err("verto: " + fileName + ": is empty; it is not converted\n");
      cause = "empty file";
    }
    if (!cause.empty()) {
      FailTreeSource(run, fileName, output, cause);
      throw RunEnd(1);
    }
  } else if (ShowRefusal(run, fileName, text)) {
    throw RunEnd(2);
  }
  if (run.files.IsFile(kSupportFileName)) run.files.Remove(kSupportFileName);
  WriteSupportHeader(run, fileName, text.binary() ? DecodedFromLine(text.version) : "");

  FileOutput& out = OpenFile(run, fileName, output, "");
  SourcePlace place = SourcePlaceOf(run, fileName);
  out.searchTop = std::move(place.searchTop);
  out.treeRoot = std::move(place.treeRoot);
  if (!run.options.diff && run.treeSources.count(fileName) > 0) MakeOutputFolder(run, output);
  if (!run.options.diff) StartOutputFile(run);
  auto source = StartSourceLines(run, text, out);
  ctx.program.flushOutput = [&run] { FlushOutputLines(run); };
  double start = MonotonicSeconds();
  Progress progress(run);
  progress.Start();
  ConvertLines(run, *source, &progress);
  double elapsed = MonotonicSeconds() - start;
  progress.Finish();
  if (chatter) run.console.Out("Timed used = " + SecondsText(elapsed) + "\n");
  source.reset();
  ctx.file.lineStartNumber = 0;

  FlushOutputLines(run);
  WriteGraphicsLibraryLines(run);
  WriteQbStringType(ctx);
  WriteRegisterEquates(ctx);
  if (ctx.program.absoluteNeeded) {
    for (const std::string& line : AbsoluteRoutineLines()) EmitLine(ctx, line);
    FlushOutputLines(run);
  }
  ctx.program.flushOutput = nullptr;
  CloseWorkFile(run);
  FinishFile(run, out, true);
  ShowFileSummary(run, out, true);
  const bool byteOrderMark = out.byteOrderMark;
  CloseFile(run);
  if (!run.options.diff && run.files.IsFile(HomeFile(run, "VERTOC.PBC"))) {
    RunProgram(HomeFile(run, "VERTOC.EXE"));
  }
  if (byteOrderMark) ShowByteOrderMark(run, fileName);
  if (ctx.program.setsScreen13) {
    ShowAdvice(run, fileName +
                        " sets SCREEN 13: convert it with /SCREEN13 to rewrite its graphics.\n");
  }
}

}  // namespace verto
