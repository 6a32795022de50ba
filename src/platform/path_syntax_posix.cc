/*
 * Only a slash separates or roots a path here, so "C:\x" is a relative name.
 */
#include "platform/path_syntax.h"

namespace verto {

std::string_view PathSeparators() { return "/"; }

char PreferredSeparator() { return '/'; }

size_t RootLength(std::string_view path) { return !path.empty() && path[0] == '/' ? 1 : 0; }

std::string ComparablePath(const std::string& path) { return path; }

}  // namespace verto
