#include "run/run.h"

#include <new>

#include "core/run_error.h"
#include "run/command_line.h"
#include "run/driver.h"
#include "run/keyword_tables.h"

namespace verto {

void HandleRunError(RunContext& run, const RunError& error) {
  run.workFile.reset();
  std::string where;
  const long line = run.ctx.lineStartNumber;
  if (line > 0) where = " (source line " + std::to_string(line) + ")";
  run.console.Err("Error = " + std::to_string(error.number()) +
                  " Address = " + std::to_string(error.site()) + "\n");
  run.console.Err("VERTO stopped: " + ErrorWords(error.number()) + ": " + error.what() + where +
                  ". No output file was written.\n");
  for (size_t i = 1; i < run.temporaryFiles.size() && !run.temporaryFiles[i].empty(); ++i) {
    if (run.files.IsFile(run.temporaryFiles[i])) run.files.Remove(run.temporaryFiles[i]);
  }
  run.console.ShowCursor(true);
}

int RunVerto(RunContext& run, const std::vector<std::string>& args,
             const std::string& homeVariable, const std::string& defaultHome) {
  try {
    run.console.ClearScreen();
    run.homeDirectory = homeVariable.empty() ? defaultHome : homeVariable;
    ReadCommandLine(run, args);
    if (run.files.IsFile(kSupportFileName)) run.files.Remove(kSupportFileName);
    LoadKeywordTables(run);
    ConvertFile(run, run.inputFileName);
    return 0;
  } catch (const RunEnd& end) {
    run.console.ShowCursor(true);
    return end.status();
  } catch (const RunError& error) {
    HandleRunError(run, error);
    return 1;
  } catch (const std::bad_alloc&) {
    HandleRunError(run, RunError(7, 900, "out of memory"));
    return 1;
  } catch (const std::exception& error) {
    HandleRunError(run, RunError(51, 910, std::string("internal error: ") + error.what()));
    return 1;
  }
}

}  // namespace verto
