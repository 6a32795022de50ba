#include "run/driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/run_error.h"
#include "core/text.h"
#include "core/token_list.h"
#include "output/line_writer.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "reader/source_line.h"
#include "run/binary_source.h"
#include "run/command_line.h"
#include "run/includes.h"
#include "run/keyword_tables.h"
#include "run/paths.h"
#include "run/report.h"
#include "run/support_file.h"
#include "run/unified_diff.h"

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

// The line count of a conversion: on a terminal redrawn in place on its own
// line, at most every kProgressInterval; otherwise printed once at the end.
class Progress {
 public:
  explicit Progress(RunContext& run)
      : run_(run), shown_(ShowsProgress(run)), terminal_(shown_ && run.console.IsTerminal()) {}
  void Start() {
    if (terminal_) Draw("");
  }
  void Update() {
    if (!terminal_) return;
    double now = MonotonicSeconds();
    if (now - last_ < kProgressInterval) return;
    last_ = now;
    Draw("\r");
  }
  // Ends the line of the count, so that other lines may follow.
  void Break() {
    if (terminal_ && drawn_) run_.console.Out("\n");
    drawn_ = false;
  }
  void Finish() {
    if (!shown_) return;
    if (terminal_) {
      Draw(drawn_ ? "\r" : "");
      run_.console.Out("\n");
    } else {
      run_.console.Out("Converting Line" + PrintForm(run_.ctx.file.lineCounter) + "\n");
    }
    drawn_ = false;
  }

 private:
  void Draw(const char* before) {
    run_.console.Out(before + std::string("Converting Line") + PrintForm(run_.ctx.file.lineCounter));
    drawn_ = true;
  }

  RunContext& run_;
  bool shown_;
  bool terminal_;
  bool drawn_ = false;
  double last_ = -1.0;
};

// Makes the folder of a tree source's output when it is missing.
void MakeOutputFolder(RunContext& run, const std::string& output) {
  const std::string folder = DirectoryPart(output);
  if (folder.empty() || run.files.KindOf(folder) == PathKind::kDirectory) return;
  if (!run.files.MakeDirectories(folder)) {
    FileFailure(kSiteOutputFile, "cannot make the folder", folder, run.files.LastError());
  }
}

[[noreturn]] void FailWorkFile(const FileOutput& out, const char* action, int err) {
  FileFailure(kSiteWorkFile, std::string(action) + " the work file for", out.output, err);
}

// Creates the work file of the file being converted, beside its output, so
// that a folder that takes the output takes it too.
void OpenWorkFile(RunContext& run) {
  FileOutput& out = *run.current;
  std::string& name = run.temporaryFiles[static_cast<size_t>(run.conversionDepth)];
  int err = 0;
  out.work = CreateTemporaryBeside(run, out.output, name, err);
  if (out.work) return;
  if (err == EEXIST) Fail(75, kSiteWorkFile, "no free name for the work file for " + out.output);
  FailWorkFile(out, "cannot create", err);
}

void CloseWorkFile(RunContext& run) {
  std::unique_ptr<TextWriter>& work = run.current->work;
  if (!work) return;
  bool ok = work->Close();
  int err = work->error();
  work.reset();
  if (!ok) FailWorkFile(*run.current, "cannot write", err);
}

// Hands lines to the file being converted: its work file, or memory for
// --diff; with --includes their bytes are counted into its checksum.
void WriteOutputLines(RunContext& run, const OutputLines& lines) {
  FileOutput& out = *run.current;
  if (run.options.includes) AddToChecksum(out, lines.text());
  if (run.options.diff) {
    out.text.append(lines.text());
    return;
  }
  // The lines are held with their CR LF ends: they go out as they stand.
  out.work->WriteRaw(lines.text());
  // A full disk or the file-size limit ends the conversion at once.
  if (out.work->error() != 0) FailWorkFile(out, "cannot write", out.work->error());
}

void ShowBanner(RunContext& run) {
  std::string text = std::string(kVersionLine) + "\n";
  for (const auto& line : CreditLines()) text += line + "\n";
  text += "\n";
  run.console.Out(text);
}

// Reads the following lines for the reader's continuations.
class ContinuationSource : public LineSource {
 public:
  explicit ContinuationSource(LineReader& reader) : reader_(reader) {}
  bool NextLine(std::string& line) override { return reader_.ReadLine(line); }

 private:
  LineReader& reader_;
};

// The UTF-8 byte order mark an editor may put before a source's text: it
// is not part of the first line. A file that is only the mark is empty.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void SkipByteOrderMark(LineReader& source, FileOutput& out) {
  out.byteOrderMark = source.SkipPrefix(kByteOrderMark) && !source.AtEnd();
}

// The lines to convert: the file's own (ReadSource opened it), or a binary
// save's decoded text.
std::unique_ptr<LineReader> OpenSourceLines(SourceText& text) {
  if (text.binary()) return std::make_unique<LineReader>(std::move(text.text));
  return std::move(text.reader);
}

[[noreturn]] void FailToRead(LineReader& source) {
  Fail(BasicErrorFor(source.error()), kSiteSourceFile,
       "cannot read the source file: " + std::string(std::strerror(source.error())));
}

// For --diff: reads the whole file into `out`, whose diff shows its lines
// with their own bytes, and hands back a reader of that copy.
std::unique_ptr<LineReader> KeepSourceBytes(LineReader& reader, FileOutput& out) {
  std::string chunk;
  while (reader.ReadChunk(chunk)) out.sourceBytes += chunk;
  if (reader.error() != 0) FailToRead(reader);
  return std::make_unique<LineReader>(out.sourceBytes);
}

// The lines of the source `text` for its conversion into `out`: with --diff
// a copy of its bytes is kept for the diff; a byte order mark is left out.
std::unique_ptr<LineReader> StartSourceLines(RunContext& run, SourceText& text, FileOutput& out) {
  std::unique_ptr<LineReader> reader = OpenSourceLines(text);
  if (run.options.diff) reader = KeepSourceBytes(*reader, out);
  SkipByteOrderMark(*reader, out);
  out.undecoded = std::move(text.undecoded);
  return reader;
}

void ConvertLines(RunContext& run, LineReader& source, Progress* progress);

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

// Writes the file's output, or for --diff shows its changes, unless an
// earlier conversion of this run wrote that file; lists its notes for
// --notes. A source's output has the support lines at its head (`head`).
void FinishFile(RunContext& run, FileOutput& out, const std::string& work, bool head) {
  const std::vector<std::string>& headLines = head ? run.ctx.program.supportLines : kNoLines;
  if (run.options.notes) ListNotes(run, out, static_cast<long>(headLines.size()));
  bool first = true;
  if (run.options.includes) {
    // The bytes of this conversion, to tell it from an earlier one of the
    // same file: the head's checksum and the body's.
    FileOutput headSum;
    for (const std::string& line : headLines) AddToChecksum(headSum, line + "\r\n");
    const unsigned long long checksum = headSum.checksum ^ (out.checksum * 31);
    const unsigned long long bytes = headSum.bytes + out.bytes;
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
  if (first) AssembleOutputFile(run, headLines, work, out.output);  // takes the work file
  if (run.files.IsFile(work)) run.files.Remove(work);
}

// Starts the conversion of a file and its row of the closing table.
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
  run.current = &out;
  return out;
}

// Ends the conversion of the current file: its row gets its counts, and
// the file that named it (if any) is the current one again.
void CloseFile(RunContext& run) {
  FileResult& result = run.results[run.current->row];
  result.lines = run.ctx.file.lineCounter;
  result.notes = run.ctx.file.attentionCount;
  run.openFiles.pop_back();
  run.current = run.openFiles.empty() ? nullptr : run.openFiles.back().get();
}

// True when `path` is being converted already: a file that includes itself.
bool IncludeIsOpen(RunContext& run, const std::string& path) {
  const std::string canonical = run.files.CanonicalPath(path);
  for (const auto& open : run.openFiles) {
    if (run.files.CanonicalPath(open->source) == canonical) return true;
  }
  return false;
}

// Converts the file that the $INCLUDE just read names, where it stands:
// with the state of the file naming it, into its own file in the TO
// directory, with no support lines of its own.
void ConvertInclude(RunContext& run, const std::string& name, Progress* progress) {
  const FileOutput& parent = *run.current;
  const long line = run.ctx.file.lineStartNumber;
  std::string path = FindIncludeFile(run.files, parent.source, name);
  if (progress != nullptr) progress->Break();
  if (path.empty()) {
    run.console.Err(parent.source + ":" + std::to_string(line) + ": warning: include file " +
                    name + " not found beside " + parent.source + "; it is not converted\n");
    return;
  }
  if (IncludeIsOpen(run, path)) {
    run.console.Err(parent.source + ":" + std::to_string(line) + ": warning: " + path +
                    " includes itself; it is converted once\n");
    return;
  }
  if (run.conversionDepth + 1 >= static_cast<int>(run.temporaryFiles.size())) {
    run.console.Err(parent.source + ":" + std::to_string(line) + ": warning: includes nested " +
                    "too deep; " + path + " is not converted\n");
    return;
  }
  // Beside the output of the file naming it.
  std::string output = JoinPath(DirectoryPart(parent.output), FileNamePart(path));
  if (!run.options.diff && OutputIsSource(run, path, output)) {
    run.console.Err(parent.source + ":" + std::to_string(line) + ": warning: " + path +
                    " is not converted: its output " + output + " would be the include itself\n");
    return;
  }
  SourceText text = ReadSource(run, path);
  if (!text.refusal.empty()) {
    // Its text cannot be read, and the file naming it needs its state.
    Fail(kIllegalFunctionCall, kSiteSourceFile, "the include file " + text.refusal);
  }
  if (ShowsProgress(run)) {
    run.console.Out("Including " + path + " (" + parent.source + " line " + std::to_string(line) +
                    ") as " + output + "\n");
  }
  FileOutput& out = OpenFile(run, path, output, parent.source);
  auto reader = StartSourceLines(run, text, out);
  run.results[out.row].kind = FileResult::Kind::kIncluded;
  // An include is converted with the state of the file that names it but
  // for the part of one file (its output lines, counts and notes), which
  // starts afresh and is put back after it.
  FileState includer;
  std::swap(includer, run.ctx.file);
  // An include has no head: its first line says which form it was read from.
  if (text.binary()) EmitLine(run.ctx, DecodedFromLine(text.version));
  ++run.conversionDepth;
  if (!run.options.diff) OpenWorkFile(run);
  // An include ends at the end of its file, like any source; one that is
  // empty has nothing to convert.
  if (!reader->AtEnd()) ConvertLines(run, *reader, nullptr);
  if (reader->error() != 0) FailToRead(*reader);
  reader.reset();
  FlushOutputLines(run);
  CloseWorkFile(run);
  const std::string work = run.temporaryFiles[static_cast<size_t>(run.conversionDepth)];
  FinishFile(run, out, work, false);
  ShowFileSummary(run, out, false);
  if (out.byteOrderMark) ShowByteOrderMark(run, out.source);
  run.temporaryFiles[static_cast<size_t>(run.conversionDepth)].clear();
  --run.conversionDepth;
  CloseFile(run);
  std::swap(includer, run.ctx.file);
}

// Converts the lines of `source` from where it stands to its end.
void ConvertLines(RunContext& run, LineReader& source, Progress* progress) {
  Context& ctx = run.ctx;
  FileOutput& out = *run.current;
  const bool keepPieces = run.options.diff;
  const bool undecoded = !out.undecoded.empty();
  ContinuationSource following(source);
  // Each line is converted where the reader holds it: the view lasts until
  // the reader reads again, for a continuation line or for the next line.
  std::string_view line;
  if (!source.ReadLineView(line)) {
    if (source.error() != 0) FailToRead(source);
    Fail(kInputPastEnd, kSiteSourceFile, "the source file holds no line to read");
  }
  do {
    ++ctx.file.physicalLineNumber;
    ctx.file.lineStartNumber = ctx.file.physicalLineNumber;
    if (!undecoded) {
      ConvertSourceLine(ctx, line, &following);
    } else {
      // A binary save's line that could not be decoded is noted where its
      // output lines begin, among the line's own notes.
      const long outputLine = ctx.file.workLineCount + static_cast<long>(ctx.file.outputLines.size()) + 1;
      const size_t noteIndex = ctx.file.notes.size();
      ConvertSourceLine(ctx, line, &following);
      NoteUndecodedLines(ctx, out.undecoded, outputLine, noteIndex);
    }
    if (keepPieces) {
      out.pieces.push_back(
          {static_cast<size_t>(source.Offset()), out.text.size() + ctx.file.outputLines.bytes()});
    }
    if (ctx.file.outputLines.bytes() >= kFlushBytes) FlushOutputLines(run);
    if (run.options.includes && ctx.line.includeRequested && !ctx.text.includeName.empty()) {
      std::string name = std::move(ctx.text.includeName);
      ctx.line.includeRequested = false;
      ConvertInclude(run, name, progress);
    }
    if (progress != nullptr) progress->Update();
  } while (source.ReadLineView(line));
  if (source.error() != 0) FailToRead(source);
}

}  // namespace

void FlushOutputLines(RunContext& run) {
  Context& ctx = run.ctx;
  WriteOutputLines(run, ctx.file.outputLines);
  ctx.file.workLineCount += static_cast<long>(ctx.file.outputLines.size());
  ctx.file.outputLines.clear();
}

bool OutputIsSource(RunContext& run, const std::string& source, const std::string& output) {
  if (run.files.SameFile(source, output)) return true;
  return run.files.CanonicalPath(source) == run.files.CanonicalPath(output);
}

std::string OutputFileName(const RunContext& run, const std::string& fileName) {
  // A file found under a -r folder keeps its place below the TO directory;
  // without TO its output goes beside it.
  auto tree = run.treeSources.find(fileName);
  if (tree != run.treeSources.end()) {
    if (!run.outputDirectory.empty()) return JoinPath(run.outputDirectory, tree->second);
    return JoinPath(DirectoryPart(fileName), BaseName(fileName) + ".VRT");
  }
  if (!run.outputDirectory.empty()) return JoinPath(run.outputDirectory, FileNamePart(fileName));
  return BaseName(fileName) + ".VRT";
}

void ConvertSourceLine(Context& ctx, std::string_view line, LineSource* source) {
  if (TokenizeSourceLine(ctx, line, source)) WriteConvertedLine(ctx);
}

void ConvertFile(RunContext& run, std::string fileName) {
  Context& ctx = run.ctx;
  ++run.conversionDepth;
  ctx.program.absoluteNeeded = false;
  fileName = std::string(TrimBlanks(fileName));
  if (!run.files.IsFile(fileName)) {
    run.console.Err("Cannot find file: " + fileName + "\n");
    throw RunEnd(2);
  }
  const bool chatter = ShowsProgress(run);
  if (chatter && run.results.empty()) ShowBanner(run);
  std::string output = OutputFileName(run, fileName);
  run.outputFileName = output;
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
  if (ShowRefusal(run, fileName, text)) throw RunEnd(2);
  if (run.files.IsFile(kSupportFileName)) run.files.Remove(kSupportFileName);
  WriteSupportHeader(run, fileName, text.binary() ? DecodedFromLine(text.version) : "");

  FileOutput& out = OpenFile(run, fileName, output, "");
  if (!run.options.diff && run.treeSources.count(fileName) > 0) MakeOutputFolder(run, output);
  if (!run.options.diff) OpenWorkFile(run);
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
  const std::string work = run.temporaryFiles[static_cast<size_t>(run.conversionDepth)];
  FinishFile(run, out, work, true);
  run.temporaryFiles[static_cast<size_t>(run.conversionDepth)].clear();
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
  --run.conversionDepth;
}

}  // namespace verto
