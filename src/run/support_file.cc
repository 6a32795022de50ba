#include "run/support_file.h"

#include <cerrno>
#include <cstring>
#include <functional>

#include "core/run_error.h"
#include "core/text.h"
#include "platform/clock.h"
#include "run/basic_errors.h"
#include "run/report.h"

namespace verto {

namespace {

void AddLines(Context& ctx, const std::vector<std::string>& lines) {
  ctx.program.supportLines.insert(ctx.program.supportLines.end(), lines.begin(), lines.end());
}

}  // namespace

void FileFailure(int site, const std::string& action, const std::string& name, int err) {
  Fail(BasicErrorFor(err), site, action + " " + name + ": " + std::strerror(err));
}

void WriteSupportHeader(RunContext& run, const std::string& sourceName, const std::string& readFrom) {
  run.ctx.program.supportLines = {"'Converted by VERTO Version 2 from " + UpperCase(sourceName),
                          "'" + DateText() + "  " + TimeText().substr(0, 5), "",
                          "$OPTION SIGNED ON", "OPTION BINARY BASE 1"};
  if (!readFrom.empty())
    run.ctx.program.supportLines.insert(run.ctx.program.supportLines.begin() + 2, readFrom);
}

void WriteGraphicsLibraryLines(RunContext& run) {
  Context& ctx = run.ctx;
  if (ctx.program.graphicsLinesWritten) return;
  if (!ctx.run.screen13Option && !ctx.program.qbGraphics) return;
  const std::string& home = run.libraryDirectory ? *run.libraryDirectory : run.homeDirectory;
  // The PowerBASIC compiler reads DOS paths; a home named the POSIX way
  // cannot be the library's folder there.
  if (!run.libraryDirectory && Contains(home, "/") && !run.libraryAdviceShown) {
    ShowAdvice(run, "verto: the $LINK and $INCLUDE lines name the SCREEN13 library in " + home +
                        ", which is no DOS path; give --library DIR to name its folder as the "
                        "PowerBASIC machine sees it (for example --library C:\\PB)\n");
    run.libraryAdviceShown = true;
  }
  AddLines(ctx, {"'You might need to move the following to after the TYPE statements", "",
                 "$LINK \"" + home + "\\SCREEN13\\SCREEN13.PBL\"",
                 "$INCLUDE \"" + home + "\\SCREEN13\\SCREEN13.bi\"", " ", " "});
  ctx.program.graphicsLinesWritten = true;
}

void WriteQbStringType(Context& ctx) {
  if (ctx.program.qbStringNeeded) {
    AddLines(ctx, {"", "TYPE QbString", "     StringLen AS WORD", "     Address AS WORD",
                   "END TYPE", ""});
  }
  if (ctx.program.pdsStringNeeded) {
    AddLines(ctx, {"", "TYPE PdsString", "     StringAddressPtr AS WORD",
                   "     StringSegmentPtr AS WORD", "     StringAddress AS WORD",
                   "     StringSegment AS WORD", "END TYPE", ""});
  }
}

void WriteRegisterEquates(Context& ctx) {
  if (!ctx.program.registerSupportUsed) return;
  AddLines(ctx, {"%AX = 1 : %BX = 2 : %CX = 3 : %DX = 4", "%SI = 5 : %DI = 6 : %BP = 7 : %DS = 8",
                 "%ES = 9 : %FLAGS = 0"});
}

const std::vector<std::string>& AbsoluteRoutineLines() {
  static const std::vector<std::string> lines = {
      "",
      "SUB QBABSOLUTE INLINE",
      "! MOV     DI,SP",
      "! pop     ax",
      "! pop     dx",
      "! pop     cx",
      "! pop     es",
      "! POP     bx",
      "! POP     es",
      "! push    dx",
      "! push    ax",
      "! push    PbvDefSeg ;DEF SEG Value",
      "! push    bx",
      "! Jcxz    SkipAdjust",
      "! MOV     SI,DI",
      "! ADD     DI,14         ;di = qb stack parameters address",
      "! ADD     SI,16         ;si = pb stackparameters",
      "AdjustStack:",
      "! MOV     AX,SS:[SI]",
      "! MOV     SS:[DI],AX",
      "! ADD     SI,4",
      "! ADD     DI,2",
      "! LOOP AdjustStack",
      "SkipAdjust:",
      "! retf",
      "END SUB",
  };
  return lines;
}

void WriteWholeFile(RunContext& run, const std::string& output, const std::string& what,
                    const std::function<void(TextWriter&)>& fill) {
  // The file is written whole into a temporary file beside it, which then
  // takes its name in one step: until then a file of that name stays as it
  // was, and a file is never left cut off. A failure, here or in `fill`,
  // leaves the temporary file to its owner, which removes it.
  TempFile temporary;
  if (!temporary.Create(run.files, run.console, run.ctx.run.random, output)) {
    const int err = temporary.error();
    if (err == EEXIST) Fail(75, kSiteOutputFile, "no free name for a temporary file for " + output);
    FileFailure(kSiteOutputFile, "cannot create the " + what, output, err);
  }
  fill(temporary.writer());
  if (!temporary.Close())
    FileFailure(kSiteOutputFile, "cannot write the " + what, output, temporary.error());
  if (!temporary.Commit()) {
    FileFailure(kSiteOutputFile, "cannot replace the " + what, output, temporary.error());
  }
}

void AssembleOutputFile(RunContext& run, const std::vector<std::string>& head, TempFile& work,
                        const std::string& output) {
  WriteWholeFile(run, output, "output file", [&](TextWriter& writer) {
    for (const std::string& line : head) writer.WriteLine(line);
    // The work file was written by this run, every line ended by CR LF, so
    // its bytes are copied as they stand.
    if (!run.files.IsFile(work.path())) return;
    auto reader = run.files.OpenForReading(work.path());
    if (!reader) FileFailure(kSiteOutputFile, "cannot read", work.path(), run.files.LastError());
    std::string chunk;
    while (reader->ReadChunk(chunk)) {
      writer.WriteRaw(chunk);
      if (writer.error() != 0) break;
    }
    if (reader->error() != 0)
      FileFailure(kSiteOutputFile, "cannot read", work.path(), reader->error());
    reader.reset();
    // Gone before the output takes its place, so that an interrupt from
    // now on finds only the output's temporary file to remove.
    work.Discard();
  });
}

}  // namespace verto
