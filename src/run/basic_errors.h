// The BASIC error numbers the run reports for failures of the system.
#ifndef VERTO_RUN_BASIC_ERRORS_H_
#define VERTO_RUN_BASIC_ERRORS_H_

namespace verto {

// The BASIC error number that stands for a system error number.
int BasicErrorFor(int system_error);

}  // namespace verto

#endif  // VERTO_RUN_BASIC_ERRORS_H_
