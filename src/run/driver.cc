#include "run/driver.h"

#include <cstdio>
#include <cstring>

#include "core/run_error.h"
#include "core/text.h"
#include "core/token_list.h"
#include "output/line_writer.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "reader/source_line.h"
#include "run/command_line.h"
#include "run/keyword_tables.h"
#include "run/paths.h"
#include "run/support_file.h"

namespace verto {

namespace {

// How often the progress count may be redrawn on a terminal.
constexpr double kProgressInterval = 0.05;
// The waiting output lines go to the work file once they hold this many
// bytes after a source line: enough for the work file to take them in one
// write, without a copy.
constexpr size_t kFlushBytes = 256u << 10;

// The number as BASIC's PRINT shows it: a blank for the sign, the digits and
// a trailing blank.
std::string PrintForm(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds < 0 ? 0.0 : seconds);
  return text;
}

// Draws the progress line on a terminal, at most every kProgressInterval.
class Progress {
 public:
  explicit Progress(RunContext& run) : run_(run), terminal_(run.console.IsTerminal()) {}
  void Update(bool force) {
    if (!terminal_) return;
    double now = MonotonicSeconds();
    if (!force && now - last_ < kProgressInterval) return;
    last_ = now;
    run_.console.Locate(8, 16);
    run_.console.Out(PrintForm(run_.ctx.lineCounter));
  }

 private:
  RunContext& run_;
  bool terminal_;
  double last_ = -1.0;
};

// True when writing `output` would overwrite the source file itself.
bool OutputIsSource(RunContext& run, const std::string& source, const std::string& output) {
  if (run.files.SameFile(source, output)) return true;
  return run.files.CanonicalPath(source) == run.files.CanonicalPath(output);
}

void OpenWorkFile(RunContext& run) {
  std::string& name = run.temporaryFiles[static_cast<size_t>(run.conversionDepth)];
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (name.empty()) {
      Fail(75, kSiteWorkFile, "no free name for the work file");
    }
    run.workFile = run.files.OpenForWriting(name, WriteMode::kCreateNew);
    if (run.workFile) return;
    int err = run.files.LastError();
    if (err != EEXIST) {
      Fail(BasicErrorFor(err), kSiteWorkFile,
           "cannot create the work file " + name + ": " + std::strerror(err));
    }
    name = UniqueFileName(run);  // taken meanwhile by another run: draw again
  }
  Fail(75, kSiteWorkFile, "no free name for the work file");
}

void CloseWorkFile(RunContext& run) {
  if (!run.workFile) return;
  bool ok = run.workFile->Close();
  int err = run.workFile->error();
  run.workFile.reset();
  if (!ok) {
    Fail(BasicErrorFor(err), kSiteWorkFile, std::string("cannot write the work file: ") +
                                                std::strerror(err));
  }
}

void ShowBanner(RunContext& run) {
  run.console.Locate(1, 1);
  std::string text = std::string(kVersionLine) + "\n";
  for (const auto& line : CreditLines()) text += line + "\n";
  text += "\n";
  run.console.Out(text);
  run.console.Locate(7, 1);
}

void ShowSummary(RunContext& run) {
  const Context& ctx = run.ctx;
  if (ctx.attentionCount == 0) return;
  std::string text = std::to_string(ctx.physicalLineNumber) + " source lines converted; " +
                     std::to_string(ctx.attentionCount) +
                     (ctx.attentionCount == 1 ? " output line needs your attention, at line"
                                              : " output lines need your attention, at lines");
  for (size_t i = 0; i < ctx.attentionLines.size(); ++i) {
    const long supportLines = static_cast<long>(ctx.supportLines.size());
    text += (i == 0 ? " " : ", ") + std::to_string(ctx.attentionLines[i] + supportLines);
  }
  if (ctx.attentionCount > static_cast<long>(ctx.attentionLines.size())) text += " ...";
  run.console.Out(text + "\n");
}

// The QBABSOLUTE routine after the converted lines.
void WriteAbsoluteRoutine(RunContext& run) {
  for (const auto& line : AbsoluteRoutineLines()) run.workFile->WriteLine(line);
  run.ctx.workLineCount += static_cast<long>(AbsoluteRoutineLines().size());
}

}  // namespace

void FlushOutputLines(RunContext& run) {
  Context& ctx = run.ctx;
  if (!run.workFile) OpenWorkFile(run);
  // The lines are held with their CR LF ends: they go out as they stand.
  run.workFile->WriteRaw(ctx.outputLines.text());
  ctx.workLineCount += static_cast<long>(ctx.outputLines.size());
  ctx.outputLines.clear();
}

std::string OutputFileName(const RunContext& run, const std::string& fileName) {
  if (!run.outputDirectory.empty()) {
    size_t slash = fileName.rfind('/');
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    return run.outputDirectory + "/" + name;
  }
  return BaseName(fileName) + ".VRT";
}

void CheckAsciiSource(RunContext& run, const std::string& fileName) {
  auto reader = run.files.OpenForReading(fileName);
  if (!reader) {
    int err = run.files.LastError();
    Fail(BasicErrorFor(err), kSiteSourceFile,
         "cannot open the source file " + fileName + ": " + std::strerror(err));
  }
  if (reader->ReadByte() == 252) {
    run.console.Err(fileName + " is not an ASCII file.\n");
    throw RunEnd(2);
  }
}

void ConvertSourceLine(Context& ctx, const std::string& line, LineSource* source) {
  if (TokenizeSourceLine(ctx, line, source)) WriteConvertedLine(ctx);
}

void ConvertFile(RunContext& run, std::string fileName) {
  Context& ctx = run.ctx;
  ++run.conversionDepth;
  ctx.absoluteNeeded = 0;
  fileName = std::string(TrimBlanks(fileName));
  run.temporaryFiles[static_cast<size_t>(run.conversionDepth)] = UniqueFileName(run);
  if (!run.files.IsFile(fileName)) {
    run.console.Err("Cannot find file: " + fileName + "\n");
    throw RunEnd(2);
  }
  ShowBanner(run);
  std::string output = OutputFileName(run, fileName);
  run.outputFileName = output;
  run.console.Out("Converting " + fileName + " to " + output + "\n");
  if (OutputIsSource(run, fileName, output)) {
    run.console.Err("VERTO: the output file " + output +
                    " would be the source file itself; nothing was written.\n"
                    "Rename the source or give another directory with TO.\n");
    throw RunEnd(2);
  }
  CheckAsciiSource(run, fileName);
  if (run.files.IsFile(kSupportFileName)) run.files.Remove(kSupportFileName);
  WriteSupportHeader(run, fileName);

  bool terminal = run.console.IsTerminal();
  if (terminal) {
    run.console.Locate(8, 1);
    run.console.Out("Converting Line\n");
    run.console.ShowCursor(false);
  }
  auto source = run.files.OpenForReading(fileName);
  if (!source) {
    int err = run.files.LastError();
    Fail(BasicErrorFor(err), kSiteSourceFile,
         "cannot open the source file " + fileName + ": " + std::strerror(err));
  }
  FileLineSource following(*source);
  ctx.flushOutput = [&run] { FlushOutputLines(run); };
  double start = MonotonicSeconds();
  Progress progress(run);
  std::string line;
  do {
    if (!source->ReadLine(line)) {
      if (source->error() != 0) {
        Fail(BasicErrorFor(source->error()), kSiteSourceFile,
             "cannot read the source file: " + std::string(std::strerror(source->error())));
      }
      Fail(kInputPastEnd, kSiteSourceFile, "the source file holds no line to read");
    }
    ++ctx.physicalLineNumber;
    ctx.lineStartNumber = ctx.physicalLineNumber;
    ConvertSourceLine(ctx, line, &following);
    if (ctx.outputLines.bytes() >= kFlushBytes) FlushOutputLines(run);
    progress.Update(false);
  } while (!source->AtEnd());
  if (source->error() != 0) {
    Fail(BasicErrorFor(source->error()), kSiteSourceFile,
         "cannot read the source file: " + std::string(std::strerror(source->error())));
  }
  double elapsed = MonotonicSeconds() - start;
  if (terminal) {
    progress.Update(true);
    run.console.Out("\n");
    run.console.ShowCursor(true);
  } else {
    run.console.Out("Converting Line" + PrintForm(ctx.lineCounter) + "\n");
  }
  run.console.Out("Timed used = " + SecondsText(elapsed) + "\n");
  ctx.flushOutput = nullptr;
  source.reset();
  ctx.lineStartNumber = 0;

  FlushOutputLines(run);
  WriteGraphicsLibraryLines(run);
  WriteQbStringType(ctx);
  WriteRegisterEquates(ctx);
  if (ctx.absoluteNeeded != 0) WriteAbsoluteRoutine(run);
  CloseWorkFile(run);
  const std::string& work = run.temporaryFiles[static_cast<size_t>(run.conversionDepth)];
  AssembleOutputFile(run, work, output);
  run.files.Remove(work);
  run.temporaryFiles[static_cast<size_t>(run.conversionDepth)].clear();
  ShowSummary(run);
  if (run.files.IsFile(HomeFile(run, "VERTOC.PBC"))) RunProgram(HomeFile(run, "VERTOC.EXE"));
  if (ctx.setsScreen13 != 0) {
    run.console.Out(fileName +
                    " sets SCREEN 13: convert it with /SCREEN13 to rewrite its graphics.\n");
  }
  --run.conversionDepth;
}

}  // namespace verto
