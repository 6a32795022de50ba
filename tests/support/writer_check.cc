#include "support/writer_check.h"

#include <algorithm>

#include "core/context.h"
#include "core/run_error.h"
#include "core/text.h"
#include "core/token_list.h"
#include "output/line_writer.h"  // StripOuterCommas
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "reader/source_line.h"
#include "run/driver.h"
#include "run/keyword_tables.h"

namespace verto::testing {

namespace {

// The forms a token may be written in: as it is, without the blanks the
// writer drops before a line's first token, and without blanks at either end.
std::vector<std::string> TokenForms(const std::string& token) {
  return {token, std::string(TrimLeadingBlanks(token)), std::string(TrimBlanks(token))};
}

// A line that is one token too long for any line by itself: the token
// alone or after the line's indentation, or one DATA item too long for a
// DATA statement of its own (written without an outer comma).
bool IsOneUncutToken(const std::string& indentation, const std::vector<std::string>& tokens,
                     const std::string& line) {
  for (const std::string& token : tokens) {
    for (const std::string& form : TokenForms(token)) {
      if (form.size() > 240 && (line == form || line == indentation + form)) return true;
      if (line.rfind("DATA ", 0) == 0 && form.size() > 235) {
        std::string_view item = std::string_view(line).substr(5);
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
  // cannot be cut, with or without the mark after it. A token that fits a
  // line by itself is never written past the limit: an indentation too
  // long for it is cut short.
  bool marked = line.size() >= 2 && line.compare(line.size() - 2, 2, " _") == 0;
  if (marked && line.size() <= 242) return true;
  return IsOneUncutToken(indentation, tokens, line) ||
         (marked && IsOneUncutToken(indentation, tokens, line.substr(0, line.size() - 2)));
}

}  // namespace

std::vector<std::string> OverlongWriterLines(const std::string& source,
                                             const std::vector<std::string>& switches,
                                             const KeywordTableTexts& tables) {
  MemoryFileSystem files;
  MemoryConsole console;
  RunContext run(files, console);
  Context& ctx = run.ctx;
  ctx.run.random.seed(7);
  files.files()["/home/pbonly.dat"] = tables.pbOnly;
  files.files()["/home/pbonlyfl.dat"] = tables.pbOnlyFunctions;
  files.files()["/home/Screen13.dat"] = tables.screen13;
  run.homeDirectory = "/home";
  for (const std::string& arg : switches) {
    if (arg == "/SCREEN13") ctx.run.screen13Option = true;
    if (arg == "/QBGRAPHICS") ctx.program.qbGraphics = true;
    if (arg == "/NOREGTYPE") ctx.run.changeRegTypes = false;
  }
  LoadKeywordTables(run);
  LineReader reader(source);
  FileLineSource following(reader);
  std::vector<std::string> overlong;
  std::string line;
  try {
    while (reader.ReadLine(line)) {
      if (!TokenizeSourceLine(ctx, line, &following)) {
        ctx.file.outputLines.clear();
        continue;
      }
      size_t emitted = ctx.file.outputLines.size();
      size_t deferred = ctx.line.deferred.pending ? ctx.line.deferred.lines.size() : 0;
      int last = std::min(ctx.line.tokenCount, static_cast<int>(ctx.text.tokens.size()) - 1);
      std::vector<std::string> tokens;
      for (int i = 1; i <= last; ++i) tokens.emplace_back(Tok(ctx, i));
      WriteConvertedLine(ctx);
      for (size_t i = emitted; i + deferred < ctx.file.outputLines.size(); ++i) {
        std::string written(ctx.file.outputLines[i]);
        if (!LineIsAllowed(ctx.text.indentation, tokens, written)) overlong.push_back(written);
      }
      ctx.file.outputLines.clear();
    }
  } catch (const RunError&) {
    // Malformed input may end the run; the lines before it were checked.
  }
  return overlong;
}

}  // namespace verto::testing
