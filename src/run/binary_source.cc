/*
 * Sorts a source file by its first bytes into one of three outcomes, all carried by SourceText: a
 * text file with its open reader, a binary save with its decoded text, or a refusal in words. A
 * file that cannot be opened or read goes to FileFailure instead and gives no SourceText. A caller
 * shows the refusal first and takes the lines only when there is none, since a refused source has
 * neither reader nor text. The undecoded lines travel beside the text, and are either merged into
 * the conversion's notes or printed as warnings by --decode.
 */
#include "run/binary_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/run_error.h"
#include "core/token_list.h"
#include "run/output_names.h"
#include "run/report.h"
#include "run/support_file.h"

namespace verto {

namespace {

constexpr int kBinarySaveByte = 0xFC;

// Never returns null, so callers use the reader unchecked. LastError is read right after the open,
// before another file operation can replace it.
std::unique_ptr<LineReader> OpenOrFail(RunContext& run, const std::string& path) {
  auto reader = run.files.OpenForReading(path);
  if (!reader) FileFailure(kSiteSourceFile, "cannot open", path, run.files.LastError());
  return reader;
}

[[noreturn]] void FailToRead(const std::string& path, int err) {
  FileFailure(kSiteSourceFile, "cannot read", path, err);
}

// The bytes as the refusals show them: "FC 13 00".
std::string HexBytes(std::string_view bytes) {
  std::string text;
  // The unsigned char matters: a plain char that is signed would hold FC as -4 and print as
  // FFFFFFFC.
  for (unsigned char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", c);
    if (!text.empty()) text += ' ';
    text += hex;
  }
  return text;
}

// Why a binary save of this version is not read; "" for the versions read.
std::string VersionRefusal(const std::string& path, BinarySaveVersion version,
                           std::string_view head) {
  const std::string read =
      "; VERTO reads the binary saves of QuickBASIC 4.5 and QuickBASIC Extended 7.1 only: "
      "load it in its editor and save it as text";
  switch (version) {
    case BinarySaveVersion::kQB40:
    case BinarySaveVersion::kPDS70:
      return path + " is a " + BinarySaveVersionName(version) + " binary save (it begins " +
             HexBytes(head) + ")" + read;
    case BinarySaveVersion::kLater:
      return path + " is a binary save of a later Microsoft BASIC (it begins " + HexBytes(head) +
             ")" + read;
    case BinarySaveVersion::kUnknown:
      // The head is shorter than three bytes only when the file ends there; a file that is just
      // the byte FC is reported as holding "only 1 byte".
      if (head.size() < 3) {
        return path + " begins with the byte FC of a QuickBASIC binary save but holds only " +
               std::to_string(head.size()) + (head.size() == 1 ? " byte" : " bytes");
      }
      return path + " begins with the byte FC of a QuickBASIC binary save, but " +
             HexBytes(head) + " is the header of no version VERTO knows" + read;
    // These versions are readable and ReadSourceFrom does not ask about them. A refused version
    // must not end up here, because an empty refusal means the file can be converted.
    case BinarySaveVersion::kNone:
    case BinarySaveVersion::kQB45:
    case BinarySaveVersion::kQBX71:
      break;
  }
  return "";
}

// Fills `source` from the decoder's result.
void TakeDecodedText(const std::string& path, BinarySaveText decoded, SourceText& source) {
  if (!decoded.ok) {
    source.refusal = path + " is a " + BinarySaveVersionName(source.version) +
                     " binary save too damaged to read: " +
                     (decoded.error.empty() ? std::string("it cannot be framed") : decoded.error);
    return;
  }
  // The count and the notes are taken from decoded.lines before TakeText takes its text away at
  // the end; the order must stay.
  source.lineCount = decoded.lines.size();
  for (size_t index : decoded.undecodedLines) {
    Note note;
    note.sourceLine = static_cast<long>(index) + 1;
    note.words = std::string(NoteWords(decoded.lines[index]));
    source.undecoded.push_back(std::move(note));
  }
  source.text = decoded.lines.TakeText();
}

}  // namespace

SourceText ReadSource(RunContext& run, const std::string& path) {
  auto reader = OpenOrFail(run, path);
  return ReadSourceFrom(path, std::move(reader));
}

SourceText ReadSourceFrom(const std::string& path, std::unique_ptr<LineReader> reader) {
  SourceText source;
  // A text file is read from its first byte again by its conversion.
  const int first = reader->PeekByte();
  // The error is checked after each peek or read and before its result is used, so a failing disk
  // is not mistaken for a short or odd file.
  if (reader->error() != 0) FailToRead(path, reader->error());
  if (first != kBinarySaveByte) {
    // No text program holds a NUL byte near its start; an executable or
    // random data almost always does, and would "convert" without a word.
    const std::string_view head = reader->PeekBytes(kTextCheckBytes);
    if (reader->error() != 0) FailToRead(path, reader->error());
    if (const size_t nul = head.find('\0'); nul != std::string_view::npos) {
      source.refusal = path + " is not a text BASIC program: it holds a NUL byte at offset " +
                       std::to_string(nul);
      return source;
    }
    source.reader = std::move(reader);
    return source;
  }
  const std::string_view head = reader->PeekBytes(3);
  if (reader->error() != 0) FailToRead(path, reader->error());
  // The version is stored before any refusal, since binary() depends on it and ShowRefusal chooses
  // its wording by binary().
  source.version = BinarySaveVersionOf(head);
  if (!IsReadableBinarySave(source.version)) {
    source.refusal = VersionRefusal(path, source.version, head);
    return source;
  }
  // The file is read straight into storage for the largest save (and one
  // byte more, to tell a larger file), with no buffer between: its pages
  // that are never written are never touched.
  auto storage = std::make_unique_for_overwrite<char[]>(kMaxBinarySaveBytes + 1);
  const size_t size = reader->ReadInto(storage.get(), kMaxBinarySaveBytes + 1);
  if (reader->error() != 0) FailToRead(path, reader->error());
  // The limit is 16 << 20 = 16777216 bytes. A file of exactly that size passes; a read that fills
  // 16777217 bytes shows a larger one. The shift by 20 turns the limit back into the 16 of the
  // message.
  if (size > kMaxBinarySaveBytes) {
    source.refusal = path + " begins like a " + BinarySaveVersionName(source.version) +
                     " binary save but is larger than " + std::to_string(kMaxBinarySaveBytes >> 20) +
                     " MiB, which no binary save is";
    return source;
  }
  reader.reset();
  const std::string_view bytes(storage.get(), size);
  TakeDecodedText(path, DecodeBinarySave(bytes), source);
  return source;
}

// Works once for each source: a second call on a text file would return null, its reader being
// moved out already.
std::unique_ptr<LineReader> SourceLines(SourceText& text) {
  if (text.binary()) return std::make_unique<LineReader>(std::move(text.text));
  return std::move(text.reader);
}

bool ShowRefusal(RunContext& run, const std::string& path, const SourceText& source) {
  // Tested before the refusal, so that under --decode a text file gets this answer even when it
  // also holds a NUL byte.
  if (run.options.decode && !source.binary()) {
    run.console.Err("verto: " + path +
                    " is a text file, not a QuickBASIC binary save: --decode has nothing to "
                    "decode\n");
    return true;
  }
  if (source.refusal.empty()) return false;
  if (!source.binary()) {
    run.console.Err("verto: " + source.refusal + ".\n");
    return true;
  }
  run.console.Err(path + " is not an ASCII file.\n");
  run.console.Err("verto: " + source.refusal + "\n");
  return true;
}

std::string DecodedFromLine(BinarySaveVersion version) {
  return "'Decoded from a " + BinarySaveVersionName(version) + " binary save";
}

void NoteUndecodedLines(Context& ctx, const std::vector<Note>& undecoded, long outputLine,
                        size_t noteIndex) {
  auto it = std::lower_bound(undecoded.begin(), undecoded.end(), ctx.file.lineStartNumber,
                             [](const Note& note, long line) { return note.sourceLine < line; });
  for (; it != undecoded.end() && it->sourceLine <= ctx.file.physicalLineNumber; ++it) {
    ++ctx.file.attentionCount;
    // Goes on instead of leaving the loop, because attentionCount must count the lines whose notes
    // are not kept.
    if (!ctx.run.keepAllNotes && noteIndex >= kShownAttentionLines) continue;
    // Before the notes the line's conversion gave, which stand on its
    // later output lines.
    Note note = *it;
    note.outputLine = outputLine;
    ctx.file.notes.insert(ctx.file.notes.begin() + static_cast<long>(noteIndex), std::move(note));
    ++noteIndex;
    // The insertion can put the list one over its limit. The note dropped is the last one, never
    // the one just inserted, whose index is below the limit.
    if (!ctx.run.keepAllNotes && ctx.file.notes.size() > kShownAttentionLines)
      ctx.file.notes.pop_back();
  }
}

void WriteDecodedSource(RunContext& run, const std::string& path) {
  SourceText source = ReadSource(run, path);
  if (ShowRefusal(run, path, source)) throw RunEnd(2);
  if (run.outputDirectory.empty()) {
    run.console.Out(source.text);
  } else {
    const std::string output = OutputFileName(run, path);
    // Must come before the write, which would otherwise replace the binary save with its own text.
    if (OutputIsSource(run, path, output)) {
      run.console.Err("VERTO: the output file " + output +
                      " would be the source file itself; nothing was written.\n");
      throw RunEnd(2);
    }
    WriteWholeFile(run, output, "decoded file",
                   [&source](TextWriter& writer) { writer.WriteRaw(source.text); });
    if (ShowsProgress(run)) {
      run.console.Out("Decoded " + path + " (" + BinarySaveVersionName(source.version) +
                      " binary save, " + std::to_string(source.lineCount) + " lines) to " +
                      output + "\n");
    }
  }
  // The warnings go to standard error, so decoded text sent to standard output stays free of them.
  for (const Note& note : source.undecoded) {
    run.console.Err(path + ":" + std::to_string(note.sourceLine) + ": warning: " + note.words +
                    "\n");
  }
}

}  // namespace verto
