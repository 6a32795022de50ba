/*
 * Reads the system clock for local date and time texts and seconds since midnight, and the steady
 * clock for intervals. The local values all pass through LocalTime.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace verto {

namespace {

std::tm LocalTime(std::time_t t) {
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  return local;
}

std::tm LocalNow() { return LocalTime(std::time(nullptr)); }

}  // namespace

double SecondsSinceMidnight() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local = LocalTime(t);
  // The fraction comes from the same reading as the whole seconds, so the two agree: 01:02:03.25
  // gives 3600 + 120 + 3 + 0.25 = 3723.25.
  double fraction =
      duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string DateText() {
  std::tm t = LocalNow();
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday,
                t.tm_year + 1900);
  return text;
}

std::string TimeText() {
  std::tm t = LocalNow();
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

}  // namespace verto
