// The conversion of one source file: naming the output, reading the source
// line by line, and assembling the output file at the end.
#ifndef VERTO_RUN_DRIVER_H_
#define VERTO_RUN_DRIVER_H_

#include <string>
#include <string_view>

#include "core/context.h"
#include "platform/text_file.h"
#include "reader/line_source.h"
#include "run/run_context.h"

namespace verto {

// The lines of an open text file, for the reader's continuations.
class FileLineSource : public LineSource {
 public:
  explicit FileLineSource(LineReader& reader) : reader_(reader) {}
  bool NextLine(std::string& line) override { return reader_.ReadLine(line); }

 private:
  LineReader& reader_;
};

// Converts the source file `fileName` into its output file.
void ConvertFile(RunContext& run, std::string fileName);
// Converts one physical source line (continuation lines come from
// `source`) and writes it to the output line list. `line` is not read once
// the continuation lines are (it may view the reader's buffer).
// `tryCopy` as for TokenizeSourceLine.
void ConvertSourceLine(Context& ctx, std::string_view line, LineSource* source,
                       bool tryCopy = true);

}  // namespace verto

#endif  // VERTO_RUN_DRIVER_H_
