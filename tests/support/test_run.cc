/*
 * Runs the converter on memory files and a memory console, either as a whole program through
 * RunVerto or line by line on a Context. A TestRun starts with a fixed random seed and loaded
 * keyword tables, so results can be compared exactly. The line helpers empty the collected output
 * around a conversion but leave the rest of the Context alone, so what one line sets is seen by
 * the next. Helpers that check separate cases therefore build a new TestRun for each.
 */
#include "support/test_run.h"

#include <gtest/gtest.h>

#include "core/token_list.h"
#include "reader/source_line.h"
#include "run/driver.h"
#include "run/keyword_tables.h"
#include "run/run.h"

namespace verto::testing {

namespace {

// A final CR LF adds no empty line, and a last line without one is kept: "a\r\n\r\nb" gives "a",
// "" and "b".
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

void PutTables(MemoryFileSystem& files) {
  files.files()[std::string(kTestHome) + "/pbonly.dat"] = kTestPbOnly;
  files.files()[std::string(kTestHome) + "/pbonlyfl.dat"] = kTestPbOnlyFunctions;
  files.files()[std::string(kTestHome) + "/Screen13.dat"] = kTestScreen13;
}

TestRun::TestRun() : run_(files_, console_) {
  run_.ctx.run.random.seed(1);
  // The table files and the home directory have to be in place before LoadKeywordTables is called.
  PutTables(files_);
  run_.homeDirectory = kTestHome;
  LoadKeywordTables(run_);
}

int TestRun::Run(const std::vector<std::string>& args, const std::string& name,
                 const std::string& source) {
  // An empty name stores nothing, so a run can work on files put there earlier or on none.
  if (!name.empty()) files_.files()[name] = source;
  return RunVerto(run_, args, kTestHome, "/default-home");
}

std::vector<std::string> TestRun::FileLines(const std::string& name) {
  auto it = files_.files().find(name);
  if (it == files_.files().end()) return {};
  return SplitCrLf(it->second);
}

std::vector<std::string> ConvertProgramWhole(const std::vector<std::string>& lines,
                                             const std::vector<std::string>& switches) {
  TestRun run;
  std::string source;
  for (const auto& line : lines) source += line + "\r\n";
  std::vector<std::string> args = switches;
  args.push_back("PROG.BAS");
  // A failed run comes back as a marker and the error text, so a comparison of lines shows the
  // reason.
  if (run.Run(args, "PROG.BAS", source) != 0) return {"<run failed>", run.console().err()};
  return run.FileLines("PROG.VRT");
}

std::vector<std::string> ConvertProgram(const std::vector<std::string>& lines,
                                        const std::vector<std::string>& switches) {
  std::vector<std::string> whole = ConvertProgramWhole(lines, switches);
  // The first five lines are dropped, so an output of seven lines comes back as its last two. A
  // shorter result or a failure is returned whole.
  if (whole.size() >= 5 && whole[0] != "<run failed>") whole.erase(whole.begin(), whole.begin() + 5);
  return whole;
}

std::vector<std::string> TokensOf(Context& ctx, const std::string& line, LineSource* source) {
  ctx.file.outputLines.clear();
  std::vector<std::string> tokens;
  // Every line is cut into tokens, untouched ones too.
  const bool copy = ctx.run.copyUntouchedLines;
  ctx.run.copyUntouchedLines = false;
  const bool tokenized = TokenizeSourceLine(ctx, line, source);
  // The setting is put back before the early return, so a line that gives no tokens does not
  // change later conversions.
  ctx.run.copyUntouchedLines = copy;
  if (!tokenized) return tokens;
  for (int i = 1; i <= ctx.line.tokenCount; ++i) tokens.emplace_back(Tok(ctx, i));
  return tokens;
}

std::vector<std::string> ConvertLine(Context& ctx, const std::string& line, LineSource* source) {
  ctx.file.outputLines.clear();
  ConvertSourceLine(ctx, line, source);
  std::vector<std::string> lines = ctx.file.outputLines.ToVector();
  ctx.file.outputLines.clear();
  return lines;
}

Lines ConvertAll(Context& ctx, const Lines& source) {
  Lines out;
  for (const std::string& line : source) {
    // The same Context serves every line, which lets a block opened on one line be closed on a
    // later one.
    Lines written = ConvertLine(ctx, line);
    out.insert(out.end(), written.begin(), written.end());
  }
  return out;
}

// Expects the source line unchanged, with the notes written above it.
LineCase WithNotes(const char* source, const Lines& notes) {
  Lines expected = notes;
  expected.push_back(source);
  return {source, expected};
}

void ExpectEachLine(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.source);
    TestRun run;
    EXPECT_EQ(ConvertLine(run.ctx(), c.source), c.expected);
  }
}

const Lines& GraphicsLibraryLines() {
  static const Lines lines = {
      "'You might need to move the following to after the TYPE statements",
      "",
      "$LINK \"" + std::string(kTestHome) + "\\SCREEN13\\SCREEN13.PBL\"",
      "$INCLUDE \"" + std::string(kTestHome) + "\\SCREEN13\\SCREEN13.bi\"",
      " ",
      " ",
  };
  return lines;
}

void ExpectAfterSetup(const SetupCase* begin, const SetupCase* end, int screen13Option,
                      const Lines& preamble) {
  for (const SetupCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->source);
    TestRun run;
    run.ctx().run.screen13Option = screen13Option;
    // The output of the preamble and setup lines is thrown away; only the state they leave in the
    // Context matters.
    for (const std::string& line : preamble) ConvertLine(run.ctx(), line);
    for (const std::string& line : c->setup) ConvertLine(run.ctx(), line);
    EXPECT_EQ(ConvertLine(run.ctx(), c->source), c->expected);
  }
}

void SetTokens(Context& ctx, const std::vector<std::string>& tokens) {
  ctx.text.tokens.clear();
  // Tokens count from 1, so slot 0 is a filler. "CLS" and "1" are stored as "", "CLS", "1", ":"
  // with a count of 2; the closing ":" lies just past the count.
  ctx.text.tokens.push_back("");
  ctx.text.tokens.InsertAll(1, tokens);
  ctx.text.tokens.push_back(":");
  ctx.line.tokenCount = static_cast<int>(tokens.size());
}

std::vector<std::string> LineAndNext(const Context& ctx) {
  std::vector<std::string> line;
  // Reads one token past the count, so a test also sees whether the separator after the statement
  // is still there.
  for (int i = 1; i <= ctx.line.tokenCount + 1; ++i) line.emplace_back(Tok(ctx, i));
  return line;
}

}  // namespace verto::testing
