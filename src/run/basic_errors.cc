#include "run/basic_errors.h"

#include <cerrno>

namespace verto {

int BasicErrorFor(int system_error) {
  switch (system_error) {
    case ENOENT: return 53;   // file not found
    case ENOTDIR: return 76;  // path not found
    case EACCES:
    case EPERM:
    case EROFS: return 70;    // permission denied
    case ENOSPC:
    case EFBIG: return 61;    // disk full (or the file-size limit)
#ifdef EDQUOT
    case EDQUOT: return 61;
#endif
    case EEXIST: return 58;   // file already exists
    case ENAMETOOLONG: return 64;  // bad file name
    case EIO: return 57;      // device I/O error
    default: return 75;       // path/file access error
  }
}

}  // namespace verto
