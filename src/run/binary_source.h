// Sources in QuickBASIC's binary save format: telling them from text,
// refusing the ones that cannot be read, reading the others as the text
// they decode to, and --decode, which writes that text out.
#ifndef VERTO_RUN_BINARY_SOURCE_H_
#define VERTO_RUN_BINARY_SOURCE_H_

#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "qbsave/decoder.h"
#include "run/run_context.h"

namespace verto {

// A binary save larger than this is no binary save: none comes near it.
inline constexpr size_t kMaxBinarySaveBytes = 16u << 20;
// A text source with a NUL byte among its first bytes is no program.
inline constexpr size_t kTextCheckBytes = 4096;

// A source as the converter reads it: a text file, or a binary save and
// the text it decodes to.
struct SourceText {
  BinarySaveVersion version = BinarySaveVersion::kNone;  // kNone: a text file
  // Why the binary save cannot be read, or why a text file is no program;
  // "" when it can be converted.
  std::string refusal;
  // The decoded lines, each ended by CR LF as a saved text would be.
  std::string text;
  // The lines that could not be decoded: their line number and what the
  // line says about them.
  std::vector<Note> undecoded;
  size_t lineCount = 0;

  // A text file's reader, still at its first byte, for its conversion.
  std::unique_ptr<LineReader> reader;

  bool binary() const { return version != BinarySaveVersion::kNone; }
};

// Reads enough of `path` to tell a binary save from text and decodes a
// binary save; a file that cannot be opened or read is a failure of the run.
SourceText ReadSource(RunContext& run, const std::string& path);
// The same, from a reader already open on the file's first byte.
SourceText ReadSourceFrom(const std::string& path, std::unique_ptr<LineReader> reader);

// The lines to convert: a text file's own (from its reader), or a binary
// save's decoded text. Takes them out of `text`.
std::unique_ptr<LineReader> SourceLines(SourceText& text);

// Prints why `path` cannot be converted (under --decode: decoded) and
// returns true, or returns false when it can.
bool ShowRefusal(RunContext& run, const std::string& path, const SourceText& source);

// The comment that heads the output of a decoded binary save.
std::string DecodedFromLine(BinarySaveVersion version);

// Counts the undecoded lines among the source lines just converted (from
// lineStartNumber to physicalLineNumber) as notes on their first output
// line, `outputLine`; `noteIndex` is where that line's notes begin.
void NoteUndecodedLines(Context& ctx, const std::vector<Note>& undecoded, long outputLine,
                        size_t noteIndex);

// --decode: writes the decoded text of `path` to standard output, or with
// TO to its name in that directory. Ends the run (status 2) when it is
// text or a binary save that cannot be read.
void WriteDecodedSource(RunContext& run, const std::string& path);

}  // namespace verto

#endif  // VERTO_RUN_BINARY_SOURCE_H_
