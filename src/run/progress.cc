#include "run/progress.h"

#include <string>

#include "platform/clock.h"
#include "run/report.h"

namespace verto {

namespace {

// How often the progress count may be redrawn on a terminal.
constexpr double kProgressInterval = 0.05;

// The number as BASIC's PRINT shows it: a blank for the sign, the digits and
// a trailing blank.
std::string PrintForm(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

}  // namespace

Progress::Progress(RunContext& run)
    : run_(run), shown_(ShowsProgress(run)), terminal_(shown_ && run.console.IsTerminal()) {}

void Progress::Start() {
  if (terminal_) Draw("");
}

void Progress::Redraw() {
  double now = MonotonicSeconds();
  if (now - last_ < kProgressInterval) return;
  last_ = now;
  Draw("\r");
}

void Progress::Break() {
  if (terminal_ && drawn_) run_.console.Out("\n");
  drawn_ = false;
}

void Progress::Finish() {
  if (!shown_) return;
  if (terminal_) {
    Draw(drawn_ ? "\r" : "");
    run_.console.Out("\n");
  } else {
    run_.console.Out("Converting Line" + PrintForm(run_.ctx.file.lineCounter) + "\n");
  }
  drawn_ = false;
}

void Progress::Draw(const char* before) {
  run_.console.Out(before + std::string("Converting Line") + PrintForm(run_.ctx.file.lineCounter));
  drawn_ = true;
}

}  // namespace verto
