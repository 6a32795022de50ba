/*
 * Prepares the default letter types and string-name tables of a new program state.
 */
#include "core/context.h"

namespace verto {

ProgramState::ProgramState() {
  // Entry 0 stays empty, as letters count from 1.
  for (int i = 1; i <= 26; ++i) defTypes[i] = "SINGLE";
  moduleStringNames.Reset(1303);
  moduleFixedStringNames.Reset(1303);
  procStringNames.Reset(347);
  procFixedStringNames.Reset(347);
  sharedStringNames.Reset(523);
  sharedFixedStringNames.Reset(523);
}

}  // namespace verto
