// Feeds arbitrary bytes to the whole conversion, in memory: the first byte
// chooses the switches (/SCREEN13, /QBGRAPHICS, /NOREGTYPE), the rest is the
// source file. Checks that the run ends cleanly, leaves no temporary file,
// writes its output with CR LF line ends, that the output line writer keeps
// its lines within 240 characters, and that the run gives the same result
// with the copy of untouched lines turned off.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "run/run.h"
#include "support/writer_check.h"

namespace {

const char* const kTables[] = {"pbonly.dat", "pbonlyfl.dat", "Screen13.dat"};

// The shipped keyword tables, read once.
const std::vector<std::string>& TableContents() {
  static const std::vector<std::string> contents = [] {
    std::vector<std::string> texts;
    for (const char* name : kTables) {
      std::ifstream in(std::string(VERTO_DATA_DIR) + "/" + name, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().empty()) std::abort();
      texts.push_back(text.str());
    }
    return texts;
  }();
  return contents;
}

void PutTables(verto::MemoryFileSystem& files) {
  for (size_t i = 0; i < 3; ++i) files.files()[std::string("/home/") + kTables[i]] = TableContents()[i];
}

std::vector<std::string> Switches(uint8_t bits) {
  std::vector<std::string> args;
  if (bits & 1) args.push_back("/SCREEN13");
  if (bits & 2) args.push_back("/QBGRAPHICS");
  if (bits & 4) args.push_back("/NOREGTYPE");
  return args;
}

bool IsTemporaryName(const std::string& name) {
  if (name == verto::kSupportFileName) return true;
  if (name.size() != 8) return false;
  for (char c : name) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// Everything a run leaves: its status, what it wrote to the console (but
// the time it took) and its files (but the output's date line).
std::string Record(int status, const verto::MemoryConsole& console,
                   const std::map<std::string, std::string>& files) {
  std::string record = std::to_string(status) + "\n";
  std::istringstream text(console.out() + console.err());
  for (std::string line; std::getline(text, line);) {
    if (line.rfind("Timed used", 0) != 0) record += line + "\n";
  }
  for (const auto& [name, bytes] : files) {
    record += name + "\n";
    size_t first = bytes.find('\n');
    size_t second = first == std::string::npos ? first : bytes.find('\n', first + 1);
    record += second == std::string::npos ? bytes
                                          : bytes.substr(0, first + 1) + bytes.substr(second);
  }
  return record;
}

// The whole run: exit status, files left, the output's line ends. Returns
// the run's record.
std::string CheckRun(const std::string& source, uint8_t bits, bool copyUntouchedLines) {
  verto::MemoryFileSystem files;
  verto::MemoryConsole console;
  verto::RunContext run(files, console);
  run.ctx.run.random.seed(7);
  run.ctx.run.copyUntouchedLines = copyUntouchedLines;
  PutTables(files);
  files.files()["F.BAS"] = source;
  std::vector<std::string> args = Switches(bits);
  args.push_back("F.BAS");
  int status = verto::RunVerto(run, args, "/home", "/home");
  if (files.files()["F.BAS"] != source) std::abort();
  for (const auto& [name, bytes] : files.files()) {
    if (IsTemporaryName(name)) std::abort();
  }
  bool written = files.files().count("F.VRT") > 0;
  switch (status) {
    case 0: {
      if (!written) std::abort();
      const std::string& output = files.files()["F.VRT"];
      if (output.size() < 2 || output.compare(output.size() - 2, 2, "\r\n") != 0) std::abort();
      for (size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) std::abort();
        if (output[i] == '\r' && (i + 1 >= output.size() || output[i + 1] != '\n')) std::abort();
      }
      break;
    }
    case 1:
      if (written) std::abort();
      break;
    case 2:
      // Refused: only a source in the binary save format.
      if (written || source.empty() || static_cast<uint8_t>(source[0]) != 252) std::abort();
      break;
    default:
      std::abort();
  }
  return Record(status, console, files.files());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t bits = data[0] & 7;
  std::string source(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Untouched lines are copied without being cut into tokens: the output
  // must be the one the whole conversion gives.
  if (CheckRun(source, bits, true) != CheckRun(source, bits, false)) std::abort();
  // The writer keeps its lines within the limit.
  const auto& texts = TableContents();
  if (!verto::testing::OverlongWriterLines(source, Switches(bits), {texts[0], texts[1], texts[2]})
           .empty()) {
    std::abort();
  }
  return 0;
}
