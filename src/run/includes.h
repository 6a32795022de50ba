// Finding the file that an $INCLUDE metacommand names.
#ifndef VERTO_RUN_INCLUDES_H_
#define VERTO_RUN_INCLUDES_H_

#include <string>

#include "platform/file_system.h"

namespace verto {

// The path of the file `name` (as the metacommand writes it, "\" or "/"
// between its parts) beside `includingFile`: in that file's directory,
// letter case ignored as on DOS; "" when there is none.
std::string FindIncludeFile(FileSystem& files, const std::string& includingFile,
                            const std::string& name);

}  // namespace verto

#endif  // VERTO_RUN_INCLUDES_H_
