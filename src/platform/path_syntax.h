// How the system writes paths: which characters separate directories, where
// a root ends, and the parts and joins built on that.
#ifndef VERTO_PLATFORM_PATH_SYNTAX_H_
#define VERTO_PLATFORM_PATH_SYNTAX_H_

#include <string>
#include <string_view>

namespace verto {

// The characters that separate directories: "/", or "\\/" on Windows.
std::string_view PathSeparators();
// The separator the system writes between a directory and a name.
char PreferredSeparator();
// The length of the root at the start of `path`: 1 for "/x", 0 for a
// relative path; on Windows also "C:\", "C:" and "\\server\share\".
size_t RootLength(std::string_view path);

// The path as the system compares names: unchanged, or on Windows, whose
// file names ignore letter case, with its ASCII letters in capitals.
std::string ComparablePath(const std::string& path);

// True when `c` separates directories.
bool IsPathSeparator(char c);
// The name without its directories (the part after the last separator).
std::string FileNamePart(const std::string& path);
// The directory that holds `path`, its root kept ("/" for "/x", "C:\" for
// "C:\x"); "" when the path has no directory.
std::string DirectoryPart(const std::string& path);
// `name` inside `directory` ("" is the current directory): a separator
// between them unless the directory is a root.
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace verto

#endif  // VERTO_PLATFORM_PATH_SYNTAX_H_
