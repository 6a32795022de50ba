/*
 * Turns a failure into the exception that unwinds the run, and an error number into the words for
 * it; the number a RunError carries can be passed to ErrorWords.
 */
#include "core/run_error.h"

namespace verto {

void Fail(int number, int site, const std::string& what) { throw RunError(number, site, what); }

std::string ErrorWords(int number) {
  switch (number) {
    case kIllegalFunctionCall: return "illegal function call";
    case kOverflow: return "overflow";
    case kSubscriptOutOfRange: return "subscript out of range";
    case 52: return "bad file name or number";
    case 53: return "file not found";
    case 57: return "device I/O error";
    case 58: return "file already exists";
    case 61: return "disk full";
    case kInputPastEnd: return "input past end of file";
    case 64: return "bad file name";
    case 70: return "permission denied";
    case 75: return "path/file access error";
    case 76: return "path not found";
    // A number without a case of its own still gets a word, so the result is never empty.
    default: return "error";
  }
}

}  // namespace verto
