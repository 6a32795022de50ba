// The progress display of a conversion: the count of lines converted.
#ifndef VERTO_RUN_PROGRESS_H_
#define VERTO_RUN_PROGRESS_H_

#include "run/run_context.h"

namespace verto {

// The line count of a conversion: on a terminal redrawn in place on its own
// line, at most every kProgressInterval; otherwise printed once at the end.
class Progress {
 public:
  explicit Progress(RunContext& run);
  void Start();
  // Redraws the count on a terminal (called after each line: off a
  // terminal it costs one test).
  void Update() {
    if (terminal_) Redraw();
  }
  // Ends the line of the count, so that other lines may follow.
  void Break();
  void Finish();

 private:
  // Redraws the count when kProgressInterval has passed since it was drawn.
  void Redraw();
  void Draw(const char* before);

  RunContext& run_;
  bool shown_;
  bool terminal_;
  bool drawn_ = false;
  double last_ = -1.0;
};

}  // namespace verto

#endif  // VERTO_RUN_PROGRESS_H_
