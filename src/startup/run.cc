/*
 * Drives one conversion and turns its outcome into an exit status. RunVerto reads the command
 * line, loads the keyword tables and converts the file, in that order; the RunError, bad_alloc and
 * std::exception cases go through HandleRunError and give 1. The Context carries the file names
 * and settings between the steps, so the error path can find what it has to remove.
 */
#include "startup/run.h"

#include <new>

#include "reader/driver.h"
#include "startup/command_line.h"
#include "startup/keyword_tables.h"
#include "startup/run_error.h"

namespace verto {

void HandleRunError(Context& ctx, const RunError& error) {
  // Released before the removals below, since some systems refuse to remove a file that is still
  // open.
  ctx.workFile.reset();
  std::string where;
  if (ctx.lineStartNumber > 0) where = " (source line " + std::to_string(ctx.lineStartNumber) + ")";
  ctx.console.Err("Error = " + std::to_string(error.number()) +
                  " Address = " + std::to_string(error.site()) + "\n");
  ctx.console.Err("VERTO stopped: " + ErrorWords(error.number()) + ": " + error.what() + where +
                  ". No output file was written.\n");
  // Names are taken from index 1, and the first empty one ends the list, so entries must be filled
  // without gaps.
  for (size_t i = 1; i < ctx.temporaryFiles.size() && !ctx.temporaryFiles[i].empty(); ++i) {
    if (ctx.files.IsFile(ctx.temporaryFiles[i])) ctx.files.Remove(ctx.temporaryFiles[i]);
  }
  // The support file is this run's own (the run removed any older one
  // before it began), so it goes too.
  if (ctx.files.IsFile(kSupportFileName)) ctx.files.Remove(kSupportFileName);
  ctx.console.ShowCursor(true);
}

int RunVerto(Context& ctx, const std::vector<std::string>& args, const std::string& homeVariable,
             const std::string& defaultHome) {
  try {
    ctx.console.ClearScreen();
    ctx.homeDirectory = homeVariable.empty() ? defaultHome : homeVariable;
    ReadCommandLine(ctx, args);
    if (ctx.files.IsFile(kSupportFileName)) ctx.files.Remove(kSupportFileName);
    LoadKeywordTables(ctx);
    ConvertFile(ctx, ctx.inputFileName);
    return 0;
  } catch (const RunEnd& end) {
    // An early end brings its own status: no error is reported and no file is removed here.
    ctx.console.ShowCursor(true);
    return end.status();
  } catch (const RunError& error) {
    HandleRunError(ctx, error);
    return 1;
  } catch (const std::bad_alloc&) {
    HandleRunError(ctx, RunError(7, 900, "out of memory"));
    return 1;
  } catch (const std::exception& error) {
    HandleRunError(ctx, RunError(51, 910, std::string("internal error: ") + error.what()));
    return 1;
  }
}

}  // namespace verto
