// The state of one run of the program: the platform's files and console,
// what the command line asked for, the files being converted, and the
// conversion state.
#ifndef VERTO_RUN_RUN_CONTEXT_H_
#define VERTO_RUN_RUN_CONTEXT_H_

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "core/name_table.h"
#include "core/output_lines.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "run/held_output.h"
#include "run/temp_file.h"
#include "run/unified_diff.h"

namespace verto {

// The file that stood at the head of the output in earlier versions; a
// stale one in the current directory is removed.
inline constexpr const char* kSupportFileName = "InitZ973.Ini";

// The most files converted at once: a source and the includes it is in.
inline constexpr size_t kMaxOpenFiles = 15;

// The options of the command line beside the switches.
struct RunOptions {
  bool yes = false;       // --yes: the TO question is answered yes
  bool includes = false;  // --includes: the program's include files too
  bool notes = false;     // --notes: every note listed after the run
  bool diff = false;      // --diff: diffs instead of output files
  bool quiet = false;     // --quiet: no banner, progress or summary
  bool decode = false;    // --decode: binary saves written out as text, nothing converted
  bool recursive = false; // -r: a folder stands for the *.BAS files under it
};

// What became of one file of the run, for the closing table.
struct FileResult {
  enum class Kind { kConverted, kIncluded, kFailed };
  std::string source;
  std::string output;
  std::string includedBy;  // the file whose $INCLUDE named it
  long lines = 0;
  long notes = 0;
  Kind kind = Kind::kConverted;
  std::string failure;  // the error's words and line
  std::string remark;   // why its output was not written, when it was not
};

// A checksum and size of written bytes (lines with their CR LF), to tell
// whether a file converted twice gives the same bytes. The bytes are taken
// eight at a time, which costs an eighth of a byte-wise hash (a large
// include's output is summed whole); the sum does not depend on how the
// bytes were split between calls.
class ByteSum {
 public:
  void Add(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    // First the bytes that complete a word begun by an earlier call.
    for (; at < end && (bytes_ & 7) != 0; ++at, ++bytes_) {
      pending_ |= uint64_t{static_cast<unsigned char>(*at)} << (8 * (bytes_ & 7));
      if ((bytes_ & 7) == 7) {
        Mix(pending_);
        pending_ = 0;
      }
    }
    for (; end - at >= 8; at += 8, bytes_ += 8) {
      uint64_t word;
      std::memcpy(&word, at, 8);
      Mix(word);
    }
    for (; at < end; ++at, ++bytes_) {
      pending_ |= uint64_t{static_cast<unsigned char>(*at)} << (8 * (bytes_ & 7));
    }
  }
  // The checksum of every byte added, those of an unfinished word too.
  uint64_t checksum() const {
    ByteSum last = *this;
    last.Mix(pending_ ^ bytes_);
    return last.sum_;
  }
  uint64_t bytes() const { return bytes_; }

 private:
  void Mix(uint64_t word) {
    // A multiply by an odd constant and a fold of the high half down: each
    // word changes every bit of the sum that follows.
    sum_ = (sum_ ^ word) * 0x9E3779B97F4A7C15ull;
    sum_ ^= sum_ >> 29;
  }

  uint64_t sum_ = 14695981039346656037ull;
  uint64_t pending_ = 0;  // the bytes of the unfinished word, from its low end
  uint64_t bytes_ = 0;
};

struct RunContext;
struct FileOutput;

// Hands the output lines of a file room in its held output's blocks while
// the run's memory budget allows it and no work file was made (in
// work_file.cc).
class HeldRoom final : public OutputBlockSource {
 public:
  std::span<char> NextRoom(size_t bytes) override;

  RunContext* run = nullptr;
  FileOutput* out = nullptr;
};

// The file being converted: where its converted lines go (memory and its
// work file, or memory for --diff), and what identifies the bytes written
// so far.
struct FileOutput {
  std::string source;      // as given, or as found for an include
  std::string output;      // the output file's path
  std::string includedBy;  // "" for a source of the command line
  // Where its includes are looked for: the folder whose parents' walk
  // stops there, and the -r folder it lies in ("" for none).
  std::string searchTop;
  std::string treeRoot;
  size_t row = 0;          // its row of RunContext::results
  bool byteOrderMark = false;  // it began with a UTF-8 byte order mark, left out
  // Its output's temporary file, made beside the output when the file's
  // conversion starts, which takes the output's name once written whole
  // (none for --diff). Its lines wait in memory up to the run's budget,
  // and the rest in its work file, made beside it when needed. Both files
  // go with it unless its lines went into the output.
  TempFile temporary;
  HeldOutput held;
  HeldRoom heldRoom;  // hands the lines room in `held` to be written in
  TempFile work;
  // --diff: the source's bytes, the output's bytes (lines with their CR LF),
  // and for each source line read (with its continuations) where it ends
  // in the source and where the output lines it gave end.
  std::string sourceBytes;
  std::string text;
  std::vector<DiffPiece> pieces;
  // A binary save's lines that could not be decoded, by source line.
  std::vector<Note> undecoded;
  // Every output byte, with --includes.
  ByteSum sum;
};

struct RunContext {
  RunContext(FileSystem& file_system, Console& console_device)
      : files(file_system), console(console_device) {}

  FileSystem& files;
  Console& console;
  Context ctx;  // the conversion state

  std::string homeDirectory;
  // --library: the folder of the SCREEN13 library as the PowerBASIC machine
  // names it, for the $LINK and $INCLUDE lines; none: the home directory.
  std::optional<std::string> libraryDirectory;
  // Whether the run said that the library lines name no DOS path (once).
  bool libraryAdviceShown = false;
  // The wildcards of the arguments were expanded before the run (as verto
  // does on Windows): an argument that still holds one matched no file.
  bool wildcardsExpanded = false;
  std::vector<std::string> sources;  // the sources of the command line
  // The sources found under a -r folder, each with its path below it.
  std::map<std::string, std::string> treeSources;
  std::string outputDirectory;
  std::string outputDirectoryGiven;  // the TO directory as the command line gave it
  std::vector<std::string> includeDirs;  // --include-dir, in the order given
  RunOptions options;

  // The files being converted: a source, then the includes it is in; the
  // last is the one whose lines are being written. Each owns its temporary
  // files, so clearing the list removes them.
  std::vector<std::unique_ptr<FileOutput>> openFiles;
  // How many output bytes the open files hold in memory at most, together
  // (tests make it smaller to reach the work file with small sources).
  size_t heldOutputBudget = kHeldOutputBudget;
  // The file whose lines are being written; nullptr when none is open.
  FileOutput* current() const { return openFiles.empty() ? nullptr : openFiles.back().get(); }

  // What the run did, for the closing table and --notes.
  std::vector<FileResult> results;
  std::vector<std::string> noteLines;
  // The output files written by this run: which file each came from, and
  // its bytes' checksum and size.
  struct Written {
    std::string from;
    unsigned long long checksum = 0;
    unsigned long long bytes = 0;
  };
  std::map<std::string, Written> written;
  // Where each converted include went: its output, and the include's
  // canonical path, so that two files never land on one output.
  std::map<std::string, std::string> includeOutputs;
  // The identities of the run's sources, which no include's output may be.
  std::set<std::string> sourceIdentities;
};

}  // namespace verto

#endif  // VERTO_RUN_RUN_CONTEXT_H_
