#include "run/run.h"

#include <new>
#include <unordered_map>

#include "core/run_error.h"
#include "run/binary_source.h"
#include "run/command_line.h"
#include "run/driver.h"
#include "run/includes.h"
#include "run/keyword_tables.h"
#include "run/output_names.h"
#include "run/paths.h"
#include "run/report.h"

namespace verto {

namespace {

// A fresh conversion state for the next source: the run's part (the
// switches, the loaded keyword tables and the random generator) goes on;
// everything else starts anew, so each source converts as it would alone.
void FreshState(RunContext& run) {
  run.ctx.run.keepAllNotes = run.options.notes;
  run.ctx = Context(std::move(run.ctx.run));
}

// The key that tells whether two outputs are one file: its identity when
// it exists, else its canonical path, made from its folder's, which is
// resolved once per folder (`folders`), spelled as the system compares
// names (so that PROG.VRT and prog.vrt are one file on Windows).
std::string OutputKey(RunContext& run, const std::string& output,
                      std::unordered_map<std::string, std::string>& folders) {
  std::string identity = run.files.IdentityKey(output);
  if (!identity.empty()) return "=" + identity;
  const std::string folder = DirectoryPart(output);
  auto [canonical, added] = folders.try_emplace(folder);
  if (added) canonical->second = run.files.CanonicalPath(folder.empty() ? "." : folder);
  return "/" + ComparablePath(JoinPath(canonical->second, FileNamePart(output)));
}

// Before a run of several sources converts anything, every source is
// checked: one message per problem, and none of them is converted. Each
// path is resolved once, so the checks take time in proportion to the
// number of sources.
void CheckSources(RunContext& run) {
  bool refused = false;
  std::unordered_map<std::string, size_t> sourceByKey;  // identity, first source
  std::vector<std::string> keys;
  for (size_t i = 0; i < run.sources.size(); ++i) {
    keys.push_back(run.files.IdentityKey(run.sources[i]));
    sourceByKey.emplace(keys.back(), i);
  }
  std::unordered_map<std::string, std::string> folders;
  std::unordered_map<std::string, std::string> outputs;  // output key, source
  for (size_t i = 0; i < run.sources.size(); ++i) {
    const std::string& source = run.sources[i];
    // (A source that cannot be opened fails when it is converted, and so
    // does a tree's file that cannot be read: the rest of the tree goes on.
    // --decode still checks every file first.)
    if (run.options.decode || run.treeSources.count(source) == 0) {
      auto reader = run.files.OpenForReading(source);
      if (reader && ShowRefusal(run, source, ReadSourceFrom(source, std::move(reader)))) {
        refused = true;
      }
    }
    if (run.options.diff) continue;  // nothing is written
    std::string output = OutputFileName(run, source);
    std::string key = OutputKey(run, output, folders);
    if (key == "=" + keys[i]) {
      run.console.Err("VERTO: the output file " + output +
                      " would be the source file itself; nothing was written.\n");
      refused = true;
    } else if (auto input = sourceByKey.find(key.substr(1)); key[0] == '=' && input != sourceByKey.end()) {
      run.console.Err("verto: the output file " + output + " of " + source +
                      " would be the source " + run.sources[input->second] + "\n");
      refused = true;
    }
    auto [other, added] = outputs.emplace(key, source);
    if (!added) {
      run.console.Err("verto: " + other->second + " and " + source + " would both be written to " +
                      output + "\n");
      refused = true;
    }
  }
  if (refused) {
    run.console.Err("verto: nothing was converted.\n");
    throw RunEnd(2);
  }
}

// The failed file's row, and the rows of the files that named it.
void MarkFailed(RunContext& run, const RunError& error) {
  std::string where = run.ctx.file.lineStartNumber > 0
                          ? " at line " + std::to_string(run.ctx.file.lineStartNumber)
                          : std::string();
  std::string failure = ErrorWords(error.number()) + where;
  for (auto it = run.openFiles.rbegin(); it != run.openFiles.rend(); ++it) {
    FileResult& result = run.results[(*it)->row];
    result.kind = FileResult::Kind::kFailed;
    result.failure = failure;
    failure = "in " + (*it)->source;
  }
}

// Runs a step of the run: -1 when it went through, the exit status when it
// ended the run (RunEnd), 1 after a failure, which the error handler reports.
template <typename Step>
int Guarded(RunContext& run, Step step) {
  try {
    step();
    return -1;
  } catch (const RunEnd& end) {
    return end.status();
  } catch (const RunError& error) {
    HandleRunError(run, error);
  } catch (const std::bad_alloc&) {
    HandleRunError(run, RunError(7, 900, "out of memory"));
  } catch (const std::exception& error) {
    HandleRunError(run, RunError(51, 910, std::string("internal error: ") + error.what()));
  }
  return 1;
}

}  // namespace

void HandleRunError(RunContext& run, const RunError& error) {
  const bool several = run.sources.size() > 1 || run.options.includes;
  const FileOutput* open = run.current();
  std::string failing = open != nullptr ? open->source : std::string();
  std::string where;
  const long line = run.ctx.file.lineStartNumber;
  if (several && !failing.empty()) {
    where = " (" + failing + (line > 0 ? ", source line " + std::to_string(line) : "") + ")";
  } else if (line > 0) {
    where = " (source line " + std::to_string(line) + ")";
  }
  run.console.Err("Error = " + std::to_string(error.number()) +
                  " Address = " + std::to_string(error.site()) + "\n");
  std::string written = several && !run.openFiles.empty()
                            ? " No output file was written for " + run.openFiles.front()->source + "."
                            : " No output file was written.";
  run.console.Err("VERTO stopped: " + ErrorWords(error.number()) + ": " + error.what() + where +
                  "." + written + "\n");
  if (!run.openFiles.empty()) MarkFailed(run, error);
  run.openFiles.clear();  // and with them their work files
}

int RunVerto(RunContext& run, const std::vector<std::string>& args,
             const std::string& homeVariable, const std::string& defaultHome) {
  auto start = [&] {
    run.homeDirectory = homeVariable.empty() ? defaultHome : homeVariable;
    ReadCommandLine(run, args);
    if (run.sources.size() > 1) CheckSources(run);
    if (run.options.includes && !run.options.diff) CheckIncludeOutputs(run);
    if (run.files.IsFile(kSupportFileName)) run.files.Remove(kSupportFileName);
    if (run.options.decode) return;  // no conversion: no keyword tables
    try {
      LoadKeywordTables(run);
    } catch (const KeywordTableMissing& error) {
      HandleRunError(run, error);
      run.console.Err(KeywordTableAdvice(run, !homeVariable.empty()));
      throw RunEnd(1);
    }
  };
  int status = Guarded(run, start);
  if (status >= 0) return status;
  bool failed = false;
  for (const std::string& source : run.sources) {
    FreshState(run);
    status = Guarded(run, [&] {
      if (run.options.decode) {
        WriteDecodedSource(run, source);
      } else {
        ConvertFile(run, source);
      }
    });
    if (status == 1) failed = true;
    if (status == 2) return status;  // a source refused (only a run of one source gets here)
  }
  if (run.results.size() > 1 && ShowsProgress(run)) {
    for (const std::string& line : RunTable(run.results)) run.console.Out(line + "\n");
  }
  for (const std::string& line : run.noteLines) run.console.Out(line + "\n");
  return failed ? 1 : 0;
}

}  // namespace verto
