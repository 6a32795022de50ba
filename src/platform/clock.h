// Time of day and date, as the run shows and records them.
#ifndef VERTO_PLATFORM_CLOCK_H_
#define VERTO_PLATFORM_CLOCK_H_

#include <string>

namespace verto {

// Seconds since local midnight, with a fraction.
double SecondsSinceMidnight();
// A steady clock in seconds, for measuring elapsed time.
double MonotonicSeconds();
// Today's date as MM-DD-YYYY.
std::string DateText();
// The time of day as HH:MM:SS.
std::string TimeText();

}  // namespace verto

#endif  // VERTO_PLATFORM_CLOCK_H_
