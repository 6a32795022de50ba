/*
 * Builds the text that precedes the converted program and joins the two into the output file.
 * WriteSupportHeader has to run first, because it creates the support file and restarts its line
 * count; the other support writers append, some only when a flag in the Context asks for their
 * lines. All of them go through WriteSupport, which opens and closes the file on each call, while
 * the QBABSOLUTE routine is emitted as ordinary output lines.
 */
#include "support/support_file.h"

#include <cstring>

#include "core/text.h"
#include "core/token_list.h"
#include "platform/clock.h"
#include "reader/driver.h"
#include "startup/run_error.h"

namespace verto {

namespace {

// Does not return, so callers can use the reader or writer after the check without another test.
// The message ends with the system's own words for err.
[[noreturn]] void FileFailure(int site, const std::string& action, const std::string& name,
                              int err) {
  Fail(BasicErrorFor(err), site, action + " " + name + ": " + std::strerror(err));
}

void WriteSupport(Context& ctx, const std::vector<std::string>& lines, WriteMode mode) {
  auto writer = ctx.files.OpenForWriting(kSupportFileName, mode);
  if (!writer) {
    FileFailure(kSiteSupportFile, "cannot open the support file", kSupportFileName,
                ctx.files.LastError());
  }
  for (const auto& line : lines) writer->WriteLine(line);
  // The lines are not checked one by one; a failed write is looked for here, and the count below
  // grows only when the close succeeded.
  if (!writer->Close()) {
    FileFailure(kSiteSupportFile, "cannot write the support file", kSupportFileName,
                writer->error());
  }
  ctx.supportLineCount += static_cast<long>(lines.size());
}

}  // namespace

void AppendSupportLines(Context& ctx, const std::vector<std::string>& lines) {
  WriteSupport(ctx, lines, WriteMode::kAppend);
}

void AppendSupportLine(Context& ctx, const std::string& text) {
  AppendSupportLines(ctx, {text});
}

void WriteSupportHeader(Context& ctx, const std::string& sourceName) {
  // Reset before the write, which then adds the five header lines.
  ctx.supportLineCount = 0;
  WriteSupport(ctx,
               {"'Converted by VERTO Version 2 from " + UpperCase(sourceName),
                "'" + DateText() + "  " + TimeText().substr(0, 5), "", "$OPTION SIGNED ON",
                "OPTION BINARY BASE 1"},
               WriteMode::kCreate);
}

void WriteGraphicsLibraryLines(Context& ctx) {
  if (ctx.graphicsLinesWritten != 0) return;
  // Leaves graphicsLinesWritten at 0, so a later call can still write the lines once a rewrite has
  // set qbGraphics.
  if (ctx.screen13Option == 0 && ctx.qbGraphics == 0) return;
  AppendSupportLines(ctx, {"'You might need to move the following to after the TYPE statements",
                           "",
                           "$LINK \"" + ctx.homeDirectory + "\\SCREEN13\\SCREEN13.PBL\"",
                           "$INCLUDE \"" + ctx.homeDirectory + "\\SCREEN13\\SCREEN13.bi\"",
                           " ", " "});
  ctx.graphicsLinesWritten = 1;
}

void WriteQbStringType(Context& ctx) {
  // The two flags are independent: a run may get both types, one or neither.
  if (ctx.qbStringNeeded != 0) {
    AppendSupportLines(ctx, {"", "TYPE QbString", "     StringLen AS WORD",
                             "     Address AS WORD", "END TYPE", ""});
  }
  if (ctx.pdsStringNeeded != 0) {
    AppendSupportLines(ctx, {"", "TYPE PdsString", "     StringAddressPtr AS WORD",
                             "     StringSegmentPtr AS WORD", "     StringAddress AS WORD",
                             "     StringSegment AS WORD", "END TYPE", ""});
  }
}

void WriteRegisterEquates(Context& ctx) {
  if (ctx.registerSupportUsed == 0) return;
  AppendSupportLines(ctx, {"%AX = 1 : %BX = 2 : %CX = 3 : %DX = 4",
                           "%SI = 5 : %DI = 6 : %BP = 7 : %DS = 8", "%ES = 9 : %FLAGS = 0"});
}

const std::vector<std::string>& AbsoluteRoutineLines() {
  // The closing retf makes the call: it takes bx as the offset and PbvDefSeg as the segment, and
  // leaves the two words popped first on the stack as the return address. The loop closes up the
  // parameters by keeping every second word: with DI as it was at entry, the word at +16 goes to
  // +14, the one at +20 to +16, cx times. Jcxz is needed because LOOP entered with cx at 0 would
  // run 65536 times.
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

void WriteAbsoluteRoutine(Context& ctx) {
  for (const auto& line : AbsoluteRoutineLines()) EmitLine(ctx, line);
  FlushOutputLines(ctx);
}

void AssembleOutputFile(Context& ctx, const std::string& support, const std::string& work,
                        const std::string& output) {
  // The output is created before either input is read, so its name must differ from both.
  auto writer = ctx.files.OpenForWriting(output, WriteMode::kCreate);
  if (!writer) {
    FileFailure(kSiteOutputFile, "cannot create the output file", output,
                ctx.files.LastError());
  }
  // Both files were written by this run, every line ended by CR LF, so
  // their bytes are copied as they stand.
  for (const std::string& name : {support, work}) {
    // A file that does not exist adds nothing and is no error.
    if (!ctx.files.IsFile(name)) continue;
    auto reader = ctx.files.OpenForReading(name);
    if (!reader) {
      FileFailure(kSiteOutputFile, "cannot read", name, ctx.files.LastError());
    }
    std::string chunk;
    while (reader->ReadChunk(chunk)) writer->WriteRaw(chunk);
    // The loop above ends both at the end of the file and on a failed read; only the error number
    // tells them apart.
    if (reader->error() != 0) {
      FileFailure(kSiteOutputFile, "cannot read", name, reader->error());
    }
  }
  // Failed raw writes are looked for here too, so the output counts as written only after this.
  if (!writer->Close()) {
    FileFailure(kSiteOutputFile, "cannot write the output file", output, writer->error());
  }
}

}  // namespace verto
