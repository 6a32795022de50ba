// Converts a source line by line as the driver does and collects the lines
// the output line writer assembled that break its 240-character limit.
#ifndef VERTO_TESTS_SUPPORT_WRITER_CHECK_H_
#define VERTO_TESTS_SUPPORT_WRITER_CHECK_H_

#include <string>
#include <vector>

namespace verto::testing {

// The shipped keyword tables' texts: pbonly.dat, pbonlyfl.dat, Screen13.dat.
struct KeywordTableTexts {
  std::string pbOnly, pbOnlyFunctions, screen13;
};

// Lines longer than 240 characters that the writer assembled for `source`
// under the switches; a line may pass 240 only by its " _" mark, or when it
// is one token longer than 240 by itself (alone, after the line's
// indentation, or as a DATA statement of one item). Lines that rewrites emit before or after
// the converted line are not the writer's. A run that ends in the error
// handler is checked up to the failing line.
std::vector<std::string> OverlongWriterLines(const std::string& source,
                                             const std::vector<std::string>& switches,
                                             const KeywordTableTexts& tables);

}  // namespace verto::testing

#endif  // VERTO_TESTS_SUPPORT_WRITER_CHECK_H_
