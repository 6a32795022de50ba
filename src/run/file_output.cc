#include "run/file_output.h"

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "core/run_error.h"
#include "run/basic_errors.h"
#include "run/report.h"
#include "run/support_file.h"
#include "run/unified_diff.h"

namespace verto {

namespace {

// The UTF-8 byte order mark an editor may put before a source's text: it
// is not part of the first line. A file that is only the mark is empty.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void SkipByteOrderMark(LineReader& source, FileOutput& out) {
  out.byteOrderMark = source.SkipPrefix(kByteOrderMark) && !source.AtEnd();
}

// For --diff: reads the whole file into `out`, whose diff shows its lines
// with their own bytes, and hands back a reader of that copy.
std::unique_ptr<LineReader> KeepSourceBytes(LineReader& reader, FileOutput& out) {
  std::string chunk;
  while (reader.ReadChunk(chunk)) out.sourceBytes += chunk;
  if (reader.error() != 0) FailToRead(reader);
  return std::make_unique<LineReader>(out.sourceBytes);
}

// Which file an output came from, for the messages about it.
std::string Origin(const FileOutput& out) {
  return out.includedBy.empty() ? out.source : out.source + " included by " + out.includedBy;
}

// No lines: the support lines of an include's output.
const std::vector<std::string> kNoLines;

// Shows the file's changes for --diff: its source bytes against its output
// bytes (the support lines first for a source), source line by source line.
void ShowDiff(RunContext& run, FileOutput& out, const std::vector<std::string>& head) {
  std::string headText;
  for (const std::string& line : head) headText += line + "\r\n";
  out.text.insert(0, headText);
  std::vector<DiffPiece> pieces{{0, headText.size()}};
  for (const DiffPiece& piece : out.pieces) {
    pieces.push_back({piece.oldEnd, piece.newEnd + headText.size()});
  }
  run.console.Out(UnifiedDiff(out.source, out.output, out.sourceBytes, out.text, pieces));
}

}  // namespace

[[noreturn]] void FailToRead(LineReader& source) {
  Fail(BasicErrorFor(source.error()), kSiteSourceFile,
       "cannot read the source file: " + std::string(std::strerror(source.error())));
}

std::unique_ptr<LineReader> StartSourceLines(RunContext& run, SourceText& text, FileOutput& out) {
  std::unique_ptr<LineReader> reader = SourceLines(text);
  if (run.options.diff) reader = KeepSourceBytes(*reader, out);
  SkipByteOrderMark(*reader, out);
  out.undecoded = std::move(text.undecoded);
  return reader;
}

void FinishFile(RunContext& run, FileOutput& out, bool head) {
  // Its lines were all handed out: none is written in its blocks, which go.
  run.ctx.file.outputLines.UseBlocks(nullptr);
  const std::vector<std::string>& headLines = head ? run.ctx.program.supportLines : kNoLines;
  if (run.options.notes) ListNotes(run, out, static_cast<long>(headLines.size()));
  bool first = true;
  if (run.options.includes) {
    // The bytes of this conversion, to tell it from an earlier one of the
    // same file: the head's checksum and the body's.
    ByteSum headSum;
    for (const std::string& line : headLines) {
      headSum.Add(line);
      headSum.Add("\r\n");
    }
    const unsigned long long checksum = headSum.checksum() ^ (out.sum.checksum() * 31);
    const unsigned long long bytes = headSum.bytes() + out.sum.bytes();
    auto found = run.written.find(out.output);
    if (found == run.written.end()) {
      run.written[out.output] = {Origin(out), checksum, bytes};
    } else {
      first = false;
      std::string& remark = run.results[out.row].remark;
      remark = "written before";
      if (found->second.checksum != checksum || found->second.bytes != bytes) {
        run.console.Err("verto: " + out.output + ": " + Origin(out) + " gives other lines than " +
                        found->second.from + "; the first is kept\n");
        remark = "other lines than the one written, not kept";
      }
    }
  }
  if (run.options.diff) {
    if (first) ShowDiff(run, out, headLines);
    return;
  }
  if (first) AssembleOutputFile(run, headLines, out);  // takes the temporary files
  out.work.Discard();
  out.temporary.Discard();
  out.held.Clear();
}

FileOutput& OpenFile(RunContext& run, const std::string& source, const std::string& output,
                     const std::string& includedBy) {
  run.openFiles.push_back(std::make_unique<FileOutput>());
  FileOutput& out = *run.openFiles.back();
  out.source = source;
  out.output = output;
  out.includedBy = includedBy;
  out.row = run.results.size();
  FileResult result;
  result.source = source;
  result.output = output;
  result.includedBy = includedBy;
  run.results.push_back(std::move(result));
  return out;
}

void CloseFile(RunContext& run) {
  FileResult& result = run.results[run.current()->row];
  result.lines = run.ctx.file.lineCounter;
  result.notes = run.ctx.file.attentionCount;
  run.openFiles.pop_back();
}

}  // namespace verto
