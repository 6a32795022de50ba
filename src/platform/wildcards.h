// The wildcard expansion that a shell does on POSIX systems and verto does
// itself on Windows.
#ifndef VERTO_PLATFORM_WILDCARDS_H_
#define VERTO_PLATFORM_WILDCARDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line_split.h"
#include "platform/file_system.h"

namespace verto {

// True when `name` matches `pattern` (`*` any run of characters, `?` any
// one), letters in any case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
// Each argument with `*` or `?` (quoted ones and options aside) becomes the
// paths it matches, in any directory part too, sorted by name with letter
// case ignored; names that begin with "." match only a pattern that does.
// An argument that matches nothing stays as it is.
std::vector<std::string> ExpandWildcards(FileSystem& files,
                                         const std::vector<CommandArgument>& args);

}  // namespace verto

#endif  // VERTO_PLATFORM_WILDCARDS_H_
