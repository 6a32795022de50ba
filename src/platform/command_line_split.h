// A Windows command line split into its arguments.
#ifndef VERTO_PLATFORM_COMMAND_LINE_SPLIT_H_
#define VERTO_PLATFORM_COMMAND_LINE_SPLIT_H_

#include <string>
#include <string_view>
#include <vector>

namespace verto {

// One argument of a command line; `quoted` when a `*` or `?` in it stood
// inside quotes, which keep it from being expanded.
struct CommandArgument {
  std::string text;
  bool quoted = false;
};

// The arguments of a Windows command line after the program's name, split
// as the Microsoft C runtime splits them: blanks separate, quotes group
// ("" inside quotes is one quote), backslashes are literal except before a
// quote, where each pair gives one and an odd one makes the quote literal.
std::vector<CommandArgument> SplitCommandLine(std::string_view line);

}  // namespace verto

#endif  // VERTO_PLATFORM_COMMAND_LINE_SPLIT_H_
