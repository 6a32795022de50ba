#include "run/support_file.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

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

// For ENOENT, action "cannot read" and name "A.TMP" the message is "cannot read A.TMP: No such
// file or directory".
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

// The routine puts its return address back under PbvDefSeg and bx, so its retf enters the code at
// that address, which then returns to the original caller. The loop first closes up the parameters
// from 4 bytes apart to 2: with SP at S on entry, the words at S+16 and S+20 go to S+14 and S+16,
// next to the one at S+12. Jcxz is needed because LOOP with cx at 0 would go round 65536 times.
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

void CreateOutputTemporary(RunContext& run, TempFile& temporary, const std::string& output,
                           const std::string& what) {
  if (temporary.Create(run.files, run.console, run.ctx.run.random, output)) return;
  const int err = temporary.error();
  if (err == EEXIST) Fail(75, kSiteOutputFile, "no free name for a temporary file for " + output);
  FileFailure(kSiteOutputFile, "cannot create the " + what, output, err);
}

void WriteWholeFile(RunContext& run, const std::string& output, const std::string& what,
                    const std::function<void(TextWriter&)>& fill) {
  // The file is written whole into a temporary file beside it, which then
  // takes its name in one step: until then a file of that name stays as it
  // was, and a file is never left cut off. A failure, here or in `fill`,
  // leaves the temporary file to its owner, which removes it.
  TempFile temporary;
  CreateOutputTemporary(run, temporary, output, what);
  fill(temporary.writer());
  if (!temporary.Close())
    FileFailure(kSiteOutputFile, "cannot write the " + what, output, temporary.error());
  if (!temporary.Commit()) {
    FileFailure(kSiteOutputFile, "cannot replace the " + what, output, temporary.error());
  }
}

void AssembleOutputFile(RunContext& run, const std::vector<std::string>& head, FileOutput& out) {
  // Written into the output's temporary file, made when the file's
  // conversion started, which then takes the output's name in one step: an
  // output is whole or not written. A failure leaves both files to `out`,
  // which removes them.
  TextWriter& writer = out.temporary.writer();
  std::string headText;
  size_t headBytes = 0;
  for (const std::string& line : head) headBytes += line.size() + 2;
  headText.reserve(headBytes);
  for (const std::string& line : head) {
    headText += line;
    headText += "\r\n";
  }
  // The head and the bytes held in memory go out together, in one write
  // where the system allows it.
  std::vector<std::string_view> pieces = out.held.Pieces();
  pieces.insert(pieces.begin(), headText);
  writer.WriteGathered(pieces);
  if (writer.error() != 0)
    FileFailure(kSiteOutputFile, "cannot write the output file", out.output, writer.error());
  out.held.Clear();
  if (out.work.made()) {
    // The work file was written by this run, every line ended by CR LF, so
    // its bytes are copied as they stand, by the system where it can.
    if (!run.files.AppendFileTo(out.work.path(), writer)) {
      if (writer.error() != 0)
        FileFailure(kSiteOutputFile, "cannot write the output file", out.output, writer.error());
      FileFailure(kSiteOutputFile, "cannot read", out.work.path(), run.files.LastError());
    }
    // Gone before the output takes its place, so that an interrupt from
    // now on finds only the output's temporary file to remove.
    out.work.Discard();
  }
  if (!out.temporary.Close())
    FileFailure(kSiteOutputFile, "cannot write the output file", out.output, out.temporary.error());
  if (!out.temporary.Commit()) {
    FileFailure(kSiteOutputFile, "cannot replace the output file", out.output,
                out.temporary.error());
  }
}

}  // namespace verto
