#include "support/writer_check.h"

#include <algorithm>

#include "core/context.h"
#include "core/run_error.h"
#include "core/text.h"
#include "core/token_list.h"
#include "output/line_writer.h"  // StripOuterCommas
#include "platform/text_file.h"
#include "reader/source_line.h"
#include "run/driver.h"
#include "run/keyword_tables.h"
#include "support/memory_console.h"
#include "support/memory_file_system.h"

namespace verto::testing {

namespace {

bool IsOneToken(const std::string& indentation, const std::vector<std::string>& tokens,
                const std::string& line) {
  for (const std::string& token : tokens) {
    std::string bare(TrimBlanks(token));
    if (line == token || line == bare || line == indentation + token ||
        line == indentation + bare) {
      return true;
    }
    // One DATA item too long for a line is written as a DATA statement of
    // its own (without an outer comma).
    if (line.rfind("DATA ", 0) == 0) {
      std::string_view item = std::string_view(line).substr(5);
      for (const std::string& form : {token, bare}) {
        if (item == form || item == StripOuterCommas(form)) return true;
      }
    }
  }
  return false;
}

bool LineIsAllowed(const std::string& indentation, const std::vector<std::string>& tokens,
                   const std::string& line) {
  if (line.size() <= 240) return true;
  // A comment that does not fit after the indentation is wrapped below it:
  // the indentation is written alone, as long as it is.
  if (line == indentation) return true;
  // A line of 240 characters and its continuation mark, or one token that
  // cannot be cut, with or without the mark after it.
  bool marked = line.size() >= 2 && line.compare(line.size() - 2, 2, " _") == 0;
  if (marked && line.size() <= 242) return true;
  return IsOneToken(indentation, tokens, line) ||
         (marked && IsOneToken(indentation, tokens, line.substr(0, line.size() - 2)));
}

}  // namespace

std::vector<std::string> OverlongWriterLines(const std::string& source,
                                             const std::vector<std::string>& switches,
                                             const KeywordTableTexts& tables) {
  MemoryFileSystem files;
  MemoryConsole console;
  RunContext run(files, console);
  Context& ctx = run.ctx;
  ctx.random.seed(7);
  files.files()["/home/pbonly.dat"] = tables.pbOnly;
  files.files()["/home/pbonlyfl.dat"] = tables.pbOnlyFunctions;
  files.files()["/home/Screen13.dat"] = tables.screen13;
  run.homeDirectory = "/home";
  for (const std::string& arg : switches) {
    if (arg == "/SCREEN13") ctx.screen13Option = 1;
    if (arg == "/QBGRAPHICS") ctx.qbGraphics = 1;
    if (arg == "/NOREGTYPE") ctx.changeRegTypes = 0;
  }
  LoadKeywordTables(run);
  LineReader reader(source);
  FileLineSource following(reader);
  std::vector<std::string> overlong;
  std::string line;
  try {
    while (reader.ReadLine(line)) {
      if (!TokenizeSourceLine(ctx, line, &following)) {
        ctx.outputLines.clear();
        continue;
      }
      size_t emitted = ctx.outputLines.size();
      size_t deferred = ctx.deferredLinePending != 0 ? ctx.deferredLines.size() : 0;
      int last = std::min(ctx.tokenCount, static_cast<int>(ctx.tokens.size()) - 1);
      std::vector<std::string> tokens;
      for (int i = 1; i <= last; ++i) tokens.emplace_back(Tok(ctx, i));
      WriteConvertedLine(ctx);
      for (size_t i = emitted; i + deferred < ctx.outputLines.size(); ++i) {
        std::string written(ctx.outputLines[i]);
        if (!LineIsAllowed(ctx.indentation, tokens, written)) overlong.push_back(written);
      }
      ctx.outputLines.clear();
    }
  } catch (const RunError&) {
    // Malformed input may end the run; the lines before it were checked.
  }
  return overlong;
}

}  // namespace verto::testing
