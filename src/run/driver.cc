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
#include "run/output_names.h"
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
  if (out.work.Create(run.files, run.console, run.ctx.run.random, out.output)) return;
  const int err = out.work.error();
  if (err == EEXIST) Fail(75, kSiteWorkFile, "no free name for the work file for " + out.output);
  FailWorkFile(out, "cannot create", err);
}

void CloseWorkFile(RunContext& run) {
  TempFile& work = run.current->work;
  if (!work.open()) return;
  if (!work.Close()) FailWorkFile(*run.current, "cannot write", work.error());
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
  TextWriter& work = out.work.writer();
  work.WriteRaw(lines.text());
  // A full disk or the file-size limit ends the conversion at once.
  if (work.error() != 0) FailWorkFile(out, "cannot write", work.error());
}

void ShowBanner(RunContext& run) {
  std::string text = std::string(kVersionLine) + "\n";
  for (const auto& line : CreditLines()) text += line + "\n";
  text += "\n";
  run.console.Out(text);
}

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
void FinishFile(RunContext& run, FileOutput& out, bool head) {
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
  if (first) AssembleOutputFile(run, headLines, out.work, out.output);  // takes the work file
  out.work.Discard();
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

// True when `output` is one of the run's sources.
bool IsRunSource(RunContext& run, const std::string& output) {
  if (run.sourceIdentities.empty()) {
    for (const std::string& source : run.sources) {
      run.sourceIdentities.insert(run.files.IdentityKey(source));
    }
  }
  const std::string key = run.files.IdentityKey(output);
  return !key.empty() && run.sourceIdentities.count(key) > 0;
}

// Makes the $INCLUDE line just written name `lineName`, after a note
// that says what it named before.
void RenameIncludeLine(Context& ctx, const std::string& lineName) {
  OutputLines& lines = ctx.file.outputLines;
  if (lines.empty()) return;
  std::string last(lines[lines.size() - 1]);
  const size_t word = last.find("$INCLUDE");
  const size_t open = word == std::string::npos ? word : last.find('"', word);
  const size_t close = open == std::string::npos ? open : last.find('"', open + 1);
  if (close == std::string::npos) return;
  const std::string named = last.substr(open + 1, close - open - 1);
  last.replace(open + 1, close - open - 1, lineName);
  OutputLines kept;
  for (size_t i = 0; i + 1 < lines.size(); ++i) kept.Add(lines[i]);
  lines = kept;
  EmitNoteLine(ctx, "'VERTO Ver 2 Comment: $INCLUDE named " + named +
                        "; it now names the converted include.");
  EmitLine(ctx, last);
}

// An include that the line just read names, found and placed, to be
// converted once that line is written.
struct PendingInclude {
  std::string path;
  std::string output;
  long line = 0;
};

// Finds the file that the $INCLUDE just read names and where its converted
// form goes, and makes the line name that place; false, after saying why,
// when it is not converted.
bool PrepareInclude(RunContext& run, const std::string& name, Progress* progress,
                    PendingInclude& pending) {
  const FileOutput& parent = *run.current;
  const long line = run.ctx.file.lineStartNumber;
  const std::string where = parent.source + ":" + std::to_string(line) + ": warning: ";
  FoundInclude found =
      FindInclude(run.files, parent.source, name, {parent.searchTop, run.includeDirs});
  const std::string& path = found.path;
  if (progress != nullptr) progress->Break();
  if (path.empty()) {
    std::string folders;
    for (const std::string& folder : found.searched) {
      folders += (folders.empty() ? "" : ", ") + folder;
    }
    run.console.Err(where + "include file " + name + " not found in " + folders +
                    "; it is not converted\n");
    return false;
  }
  if (IncludeIsOpen(run, path)) {
    run.console.Err(where + path + " includes itself; it is converted once\n");
    return false;
  }
  if (run.openFiles.size() >= kMaxOpenFiles) {
    run.console.Err(where + "includes nested too deep; " + path + " is not converted\n");
    return false;
  }
  IncludePlace place =
      PlaceInclude(name, found, parent.output, run.outputDirectory, parent.treeRoot);
  // Never over a source: the include itself or another of the run.
  if (!run.options.diff && OutputIsSource(run, path, place.output)) {
    run.console.Err(where + path + " is not converted: its output " + place.output +
                    " would be the include itself\n");
    return false;
  }
  if (!run.options.diff && IsRunSource(run, place.output)) {
    run.console.Err(where + path + " is not converted: its output " + place.output +
                    " would be a source of the run\n");
    return false;
  }
  const std::string canonical = run.files.CanonicalPath(path);
  auto [earlier, added] = run.includeOutputs.emplace(ComparablePath(place.output), canonical);
  if (!added && earlier->second != canonical) {
    run.console.Err(where + path + " is not converted: its output " + place.output +
                    " is the output of " + earlier->second + "\n");
    return false;
  }
  if (!place.lineName.empty()) RenameIncludeLine(run.ctx, place.lineName);
  pending = {path, place.output, line};
  return true;
}

// Converts the include that PrepareInclude placed, where it stands: with
// the state of the file naming it, into its own file, with no support
// lines of its own.
void ConvertInclude(RunContext& run, const PendingInclude& include) {
  const FileOutput& parent = *run.current;
  const std::string& path = include.path;
  const std::string& output = include.output;
  SourceText text = ReadSource(run, path);
  if (!text.refusal.empty()) {
    // Its text cannot be read, and the file naming it needs its state.
    Fail(kIllegalFunctionCall, kSiteSourceFile, "the include file " + text.refusal);
  }
  if (ShowsProgress(run)) {
    run.console.Out("Including " + path + " (" + parent.source + " line " +
                    std::to_string(include.line) + ") as " + output + "\n");
  }
  const std::string searchTop = parent.searchTop;
  const std::string treeRoot = parent.treeRoot;
  FileOutput& out = OpenFile(run, path, output, parent.source);
  out.searchTop = searchTop;
  out.treeRoot = treeRoot;
  auto reader = StartSourceLines(run, text, out);
  run.results[out.row].kind = FileResult::Kind::kIncluded;
  // An include is converted with the state of the file that names it but
  // for the part of one file (its output lines, counts and notes), which
  // starts afresh and is put back after it.
  FileState includer;
  std::swap(includer, run.ctx.file);
  // An include has no head: its first line says which form it was read from.
  if (text.binary()) EmitLine(run.ctx, DecodedFromLine(text.version));
  if (!run.options.diff) {
    MakeOutputFolder(run, output);
    OpenWorkFile(run);
  }
  // An include ends at the end of its file, like any source; one that is
  // empty has nothing to convert.
  if (!reader->AtEnd()) ConvertLines(run, *reader, nullptr);
  if (reader->error() != 0) FailToRead(*reader);
  reader.reset();
  FlushOutputLines(run);
  CloseWorkFile(run);
  FinishFile(run, out, false);
  ShowFileSummary(run, out, false);
  if (out.byteOrderMark) ShowByteOrderMark(run, out.source);
  CloseFile(run);
  std::swap(includer, run.ctx.file);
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
  FileOutput& out = *run.current;
  const bool keepPieces = run.options.diff;
  const bool undecoded = !out.undecoded.empty();
  FileLineSource following(source);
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
    if (including) ConvertInclude(run, include);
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

void ConvertSourceLine(Context& ctx, std::string_view line, LineSource* source) {
  if (TokenizeSourceLine(ctx, line, source)) WriteConvertedLine(ctx);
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
