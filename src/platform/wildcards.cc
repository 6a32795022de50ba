#include "platform/program_arguments.h"

#include <algorithm>

#include "platform/path_syntax.h"

namespace verto {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// One part of a pattern and the separators that follow it.
struct PatternPart {
  std::string name;
  std::string separators;
};

// The paths that `pattern` matches, sorted.
std::vector<std::string> ExpandPattern(FileSystem& files, const std::string& pattern) {
  const size_t root = RootLength(pattern);
  std::vector<PatternPart> parts;
  for (size_t at = root; at < pattern.size();) {
    size_t end = at;
    while (end < pattern.size() && !IsPathSeparator(pattern[end])) ++end;
    size_t next = end;
    while (next < pattern.size() && IsPathSeparator(pattern[next])) ++next;
    parts.push_back({pattern.substr(at, end - at), pattern.substr(end, next - end)});
    at = next;
  }
  std::vector<std::string> found{pattern.substr(0, root)};
  for (const PatternPart& part : parts) {
    std::vector<std::string> next;
    for (const std::string& base : found) {
      if (!HasWildcard(part.name)) {
        next.push_back(base + part.name + part.separators);
        continue;
      }
      // The directory to list: the base without the separators after its
      // last part (a root keeps its own).
      std::string directory = base;
      while (directory.size() > RootLength(directory) && IsPathSeparator(directory.back())) {
        directory.pop_back();
      }
      for (const std::string& name : files.ListDirectory(directory)) {
        if (name.empty() || (name[0] == '.' && part.name[0] != '.')) continue;
        if (!MatchesWildcard(part.name, name)) continue;
        std::string path = base + name;
        if (!part.separators.empty() && !files.IsDirectory(path)) continue;
        next.push_back(path + part.separators);
      }
    }
    found = std::move(next);
  }
  // Parts without wildcards after the last one with them name no listed
  // entry: only the paths that exist are matches.
  std::erase_if(found, [&](const std::string& path) {
    return !files.IsFile(path) && !files.IsDirectory(path);
  });
  auto byName = [](const std::string& a, const std::string& b) {
    const bool less = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Upper(x) < Upper(y); });
    const bool more = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) { return Upper(x) < Upper(y); });
    return less || (!more && a < b);
  };
  std::sort(found.begin(), found.end(), byName);
  return found;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // The last `*` seen and where its run ended: on a mismatch the run takes
  // one more character and the rest is tried again.
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ExpandWildcards(FileSystem& files,
                                         const std::vector<CommandArgument>& args) {
  std::vector<std::string> expanded;
  bool literal = false;  // after "--" no argument is an option
  for (const CommandArgument& arg : args) {
    const std::string& text = arg.text;
    // "/?" asks for help, as on DOS; it is no pattern of the root's names.
    const bool option = !literal && ((text.size() > 1 && text[0] == '-') || text == "/?");
    if (!literal && text == "--") literal = true;
    std::vector<std::string> matches;
    if (!option && !arg.quoted && HasWildcard(text)) matches = ExpandPattern(files, text);
    if (matches.empty()) {
      expanded.push_back(text);
    } else {
      expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
  }
  return expanded;
}

}  // namespace verto
