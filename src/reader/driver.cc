/*
 * Takes one source file through the whole conversion, with all state between the steps held in the
 * Context. ConvertFile makes its checks before it writes any file, then passes each line through
 * ConvertSourceLine, which leaves converted lines in ctx.outputLines. FlushOutputLines moves those
 * to a work file, opened on first use. At the end the work file is closed and joined with the
 * support file into the output, and both are removed. Failures leave by Fail or by throwing
 * RunEnd.
 */
#include "reader/driver.h"

#include <cstdio>
#include <cstring>

#include "core/text.h"
#include "core/token_list.h"
#include "output/line_writer.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "reader/tokenizer.h"
#include "startup/command_line.h"
#include "startup/keyword_tables.h"
#include "startup/paths.h"
#include "startup/run_error.h"
#include "support/support_file.h"

namespace verto {

namespace {

// How often the progress count may be redrawn on a terminal.
constexpr double kProgressInterval = 0.05;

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
  explicit Progress(Context& ctx) : ctx_(ctx), terminal_(ctx.console.IsTerminal()) {}
  void Update(bool force) {
    if (!terminal_) return;
    double now = MonotonicSeconds();
    if (!force && now - last_ < kProgressInterval) return;
    last_ = now;
    // Column 16 is the first one after the 15 characters of "Converting Line", which ConvertFile
    // has put at the start of row 8.
    ctx_.console.Locate(8, 16);
    ctx_.console.Out(PrintForm(ctx_.lineCounter));
  }

 private:
  Context& ctx_;
  bool terminal_;
  // Below zero, so that the first Update draws at once.
  double last_ = -1.0;
};

// True when writing `output` would overwrite the source file itself.
bool OutputIsSource(Context& ctx, const std::string& source, const std::string& output) {
  if (ctx.files.SameFile(source, output)) return true;
  return ctx.files.CanonicalPath(source) == ctx.files.CanonicalPath(output);
}

void OpenWorkFile(Context& ctx) {
  // A reference to the slot, not a copy: a name drawn again below must reach ConvertFile, which
  // assembles from and removes the file named there.
  std::string& name = ctx.temporaryFiles[static_cast<size_t>(ctx.conversionDepth)];
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (name.empty()) {
      Fail(75, kSiteWorkFile, "no free name for the work file");
    }
    ctx.workFile = ctx.files.OpenForWriting(name, WriteMode::kCreateNew);
    if (ctx.workFile) return;
    // Only a name that already exists is worth another try; other errors would come back under a
    // new name too, so they end the run.
    int err = ctx.files.LastError();
    if (err != EEXIST) {
      Fail(BasicErrorFor(err), kSiteWorkFile,
           "cannot create the work file " + name + ": " + std::strerror(err));
    }
    name = UniqueFileName(ctx);  // taken meanwhile by another run: draw again
  }
  Fail(75, kSiteWorkFile, "no free name for the work file");
}

void CloseWorkFile(Context& ctx) {
  if (!ctx.workFile) return;
  bool ok = ctx.workFile->Close();
  // The error is read before reset() destroys the writer, and the pointer is empty before Fail can
  // leave the function.
  int err = ctx.workFile->error();
  ctx.workFile.reset();
  if (!ok) {
    Fail(BasicErrorFor(err), kSiteWorkFile, std::string("cannot write the work file: ") +
                                                std::strerror(err));
  }
}

void ShowBanner(Context& ctx) {
  ctx.console.Locate(1, 1);
  std::string text = std::string(kVersionLine) + "\n";
  for (const auto& line : CreditLines()) text += line + "\n";
  text += "\n";
  ctx.console.Out(text);
  // Row 7 takes ConvertFile's "Converting ... to ..." line, which leaves row 8 for the progress
  // count.
  ctx.console.Locate(7, 1);
}

void ShowSummary(Context& ctx) {
  if (ctx.attentionCount == 0) return;
  std::string text = std::to_string(ctx.physicalLineNumber) + " source lines converted; " +
                     std::to_string(ctx.attentionCount) +
                     (ctx.attentionCount == 1 ? " output line needs your attention, at line"
                                              : " output lines need your attention, at lines");
  for (size_t i = 0; i < ctx.attentionLines.size(); ++i) {
    text += (i == 0 ? " " : ", ") + std::to_string(ctx.attentionLines[i] + ctx.supportLineCount);
  }
  // The list may hold fewer lines than were counted; the dots tell that there are more.
  if (ctx.attentionCount > static_cast<long>(ctx.attentionLines.size())) text += " ...";
  ctx.console.Out(text + "\n");
}

}  // namespace

int FirstNonBlank(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlankOrTab(text[i])) ++i;
  return static_cast<int>(i) + 1;
}

void FlushOutputLines(Context& ctx) {
  if (!ctx.workFile) OpenWorkFile(ctx);
  for (const auto& line : ctx.outputLines) ctx.workFile->WriteLine(line);
  // Keeps the running total of lines in the work file, since the list itself is emptied here.
  ctx.workLineCount += static_cast<long>(ctx.outputLines.size());
  ctx.outputLines.clear();
  ctx.pendingOutputBytes = 0;
}

std::string OutputFileName(const Context& ctx, const std::string& fileName) {
  if (!ctx.outputDirectory.empty()) {
    // With TO, the name keeps its extension and loses only its directory: "src/A.BAS" into "OUT"
    // gives "OUT/A.BAS".
    size_t slash = fileName.rfind('/');
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    return ctx.outputDirectory + "/" + name;
  }
  return BaseName(fileName) + ".VRT";
}

void CheckAsciiSource(Context& ctx, const std::string& fileName) {
  auto reader = ctx.files.OpenForReading(fileName);
  if (!reader) {
    int err = ctx.files.LastError();
    Fail(BasicErrorFor(err), kSiteSourceFile,
         "cannot open the source file " + fileName + ": " + std::strerror(err));
  }
  if (reader->ReadByte() == 252) {
    ctx.console.Err(fileName + " is not an ASCII file.\n");
    throw RunEnd(2);
  }
}

bool TokenizeSourceLine(Context& ctx, const std::string& line) {
  // What the previous line left is reset before the blank-line test, so a blank line clears it
  // too.
  ctx.tokenCount = 0;
  ctx.deferredLinePending = 0;
  ctx.deferredLines.clear();
  ctx.sharedDeferredIndex = -1;
  ctx.colonCount = 0;
  ctx.indentation.clear();
  int n = FirstNonBlank(line) - 1;
  if (n != 0) ctx.indentation = line.substr(0, static_cast<size_t>(n));
  std::string_view trimmed = TrimBlanksAndTabs(line);
  if (trimmed.empty()) {
    // A blank line becomes a line of one blank.
    EmitLine(ctx, " ");
    // The callback is set only while ConvertFile reads its source, so it is tested before the
    // call.
    if (ctx.outputLines.size() > 1000 && ctx.flushOutput) ctx.flushOutput();
    return false;
  }
  ctx.tokens.clear();
  // Blank lines have returned by now, so this count, the one shown as progress, leaves them out;
  // ctx.physicalLineNumber includes them.
  ++ctx.lineCounter;
  ctx.sourceLineText.reserve(trimmed.size() + 2);
  // The tokenizer gets the line between a blank and a ":", so its first word follows a blank and
  // its last statement has a terminator: "  PRINT X" becomes " PRINT X:", with the two blanks kept
  // in ctx.indentation.
  ctx.sourceLineText.assign(" ");
  ctx.sourceLineText.append(trimmed);
  ctx.sourceLineText.push_back(':');
  TokenizeLine(ctx);
  return true;
}

void ConvertSourceLine(Context& ctx, const std::string& line) {
  if (TokenizeSourceLine(ctx, line)) WriteConvertedLine(ctx);
}

void ConvertFile(Context& ctx, std::string fileName) {
  ++ctx.conversionDepth;
  ctx.absoluteNeeded = 0;
  fileName = std::string(TrimBlanks(fileName));
  ctx.temporaryFiles[static_cast<size_t>(ctx.conversionDepth)] = UniqueFileName(ctx);
  if (!ctx.files.IsFile(fileName)) {
    ctx.console.Err("Cannot find file: " + fileName + "\n");
    throw RunEnd(2);
  }
  ShowBanner(ctx);
  std::string output = OutputFileName(ctx, fileName);
  ctx.outputFileName = output;
  ctx.console.Out("Converting " + fileName + " to " + output + "\n");
  // TO with the source's own directory yields the source's own name, and assembling the output
  // would then destroy it.
  if (OutputIsSource(ctx, fileName, output)) {
    ctx.console.Err("VERTO: the output file " + output +
                    " would be the source file itself; nothing was written.\n"
                    "Rename the source or give another directory with TO.\n");
    throw RunEnd(2);
  }
  CheckAsciiSource(ctx, fileName);
  if (ctx.files.IsFile(kSupportFileName)) ctx.files.Remove(kSupportFileName);
  WriteSupportHeader(ctx, fileName);

  bool terminal = ctx.console.IsTerminal();
  if (terminal) {
    ctx.console.Locate(8, 1);
    ctx.console.Out("Converting Line\n");
    ctx.console.ShowCursor(false);
  }
  auto source = ctx.files.OpenForReading(fileName);
  if (!source) {
    int err = ctx.files.LastError();
    Fail(BasicErrorFor(err), kSiteSourceFile,
         "cannot open the source file " + fileName + ": " + std::strerror(err));
  }
  // Lent to the tokenizer for continuation lines; `source` stays the owner, so the pointer is
  // cleared below before the file is closed.
  ctx.source = source.get();
  ctx.flushOutput = [&ctx] { FlushOutputLines(ctx); };
  double start = MonotonicSeconds();
  Progress progress(ctx);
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
    ConvertSourceLine(ctx, line);
    progress.Update(false);
  } while (!source->AtEnd());
  // The loop may also have stopped on a read error, which must not pass for the end of the file.
  if (source->error() != 0) {
    Fail(BasicErrorFor(source->error()), kSiteSourceFile,
         "cannot read the source file: " + std::string(std::strerror(source->error())));
  }
  double elapsed = MonotonicSeconds() - start;
  if (terminal) {
    // Forced, as the interval may have held back the last count.
    progress.Update(true);
    ctx.console.Out("\n");
    ctx.console.ShowCursor(true);
  } else {
    ctx.console.Out("Converting Line" + PrintForm(ctx.lineCounter) + "\n");
  }
  ctx.console.Out("Timed used = " + SecondsText(elapsed) + "\n");
  ctx.source = nullptr;
  ctx.flushOutput = nullptr;
  source.reset();
  ctx.lineStartNumber = 0;

  // Writes the lines still waiting, and creates the work file if no earlier flush did.
  FlushOutputLines(ctx);
  WriteGraphicsLibraryLines(ctx);
  WriteQbStringType(ctx);
  WriteRegisterEquates(ctx);
  if (ctx.absoluteNeeded != 0) WriteAbsoluteRoutine(ctx);
  // Closed before it is assembled, so that a failed write ends the run before the output is built
  // from it.
  CloseWorkFile(ctx);
  const std::string& work = ctx.temporaryFiles[static_cast<size_t>(ctx.conversionDepth)];
  AssembleOutputFile(ctx, kSupportFileName, work, output);
  ctx.files.Remove(kSupportFileName);
  ctx.files.Remove(work);
  // Cleared last, because `work` refers to this same string.
  ctx.temporaryFiles[static_cast<size_t>(ctx.conversionDepth)].clear();
  ShowSummary(ctx);
  if (ctx.files.IsFile(HomeFile(ctx, "VERTOC.PBC"))) RunProgram(HomeFile(ctx, "VERTOC.EXE"));
  if (ctx.setsScreen13 != 0) {
    ctx.console.Out(fileName + " sets SCREEN 13: convert it with /SCREEN13 to rewrite its graphics.\n");
  }
  --ctx.conversionDepth;
}

}  // namespace verto
