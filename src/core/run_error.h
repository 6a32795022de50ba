// The failure that ends a run in the general error handler.
#ifndef VERTO_CORE_RUN_ERROR_H_
#define VERTO_CORE_RUN_ERROR_H_

#include <stdexcept>
#include <string>

namespace verto {

// BASIC error numbers the converter reports.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kSubscriptOutOfRange = 9,
  kInputPastEnd = 62,
};

// Where a failure happened: the number printed after " Address = ".
enum FailureSite : int {
  kSiteKeywordTable = 110,
  kSiteNameTable = 120,
  kSiteSourceFile = 210,
  kSiteContinuation = 220,
  kSiteWorkFile = 230,
  kSiteSupportFile = 610,
  kSiteOutputFile = 620,
  kSiteStatementTail = 310,
  kSiteTokenScan = 320,
  kSiteArgumentList = 330,
  kSiteRegisterList = 510,
  kSiteCallArguments = 520,
};

// Thrown wherever the run cannot go on; caught by the run's error handler.
class RunError : public std::runtime_error {
 public:
  RunError(int number, int site, const std::string& what)
      : std::runtime_error(what), number_(number), site_(site) {}
  int number() const { return number_; }
  int site() const { return site_; }

 private:
  int number_;
  int site_;
};

// Thrown where the run ends without a failure of the run itself: after the
// usage text, a message about the command line or the source, or a refused
// question. Carries the exit status.
class RunEnd : public std::exception {
 public:
  explicit RunEnd(int status) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "run ended"; }

 private:
  int status_;
};

// Ends the run with the given error number, site and explanation.
[[noreturn]] void Fail(int number, int site, const std::string& what);

// The words for a BASIC error number ("input past end of file").
std::string ErrorWords(int number);

}  // namespace verto

#endif  // VERTO_CORE_RUN_ERROR_H_
