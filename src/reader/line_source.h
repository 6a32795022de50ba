// Where the reader takes the next physical line of the source from, when a
// line continues on the next one.
#ifndef VERTO_READER_LINE_SOURCE_H_
#define VERTO_READER_LINE_SOURCE_H_

#include <string>

namespace verto {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Reads the next physical line into `line`; false when there is none.
  virtual bool NextLine(std::string& line) = 0;
};

}  // namespace verto

#endif  // VERTO_READER_LINE_SOURCE_H_
