#include "run/includes.h"

#include <algorithm>

#include "core/text.h"
#include "platform/path_syntax.h"

namespace verto {

namespace {

// The parts of an include's name, "\" and "/" both separators, "." and
// empty parts dropped; `rooted` when it had a drive or a leading separator,
// which are dropped too.
struct NameParts {
  bool rooted = false;
  std::vector<std::string> parts;
};

std::vector<std::string> SplitParts(const std::string& path, bool anySlash) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/' || (anySlash && c == '\\') || (!anySlash && IsPathSeparator(c))) {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty() && part != ".") parts.push_back(part);
  return parts;
}

NameParts SplitName(std::string name) {
  NameParts split;
  if (name.size() >= 2 && name[1] == ':') {
    split.rooted = true;
    name.erase(0, 2);
  }
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) split.rooted = true;
  split.parts = SplitParts(name, true);
  return split;
}

// The file that parts [from, end) name below `folder`, each part matched
// in any letter case (the exact spelling first); "" when there is none.
std::string WalkParts(FileSystem& files, const std::string& folder,
                      const std::vector<std::string>& parts, size_t from) {
  std::string found = folder;
  for (size_t i = from; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::string match;
    if (parts[i] == "..") {
      match = "..";
    } else {
      const std::string wanted = UpperCase(parts[i]);
      for (const std::string& entry : files.ListDirectory(found.empty() ? "." : found)) {
        if (UpperCase(entry) != wanted) continue;
        if (match.empty() || entry == parts[i]) match = entry;
      }
      if (match.empty()) return "";
    }
    found = JoinPath(found, match);
    // Only a regular file: a named pipe would be waited on when opened.
    if (last ? files.KindOf(found) != PathKind::kFile : !files.IsDirectory(found)) return "";
  }
  return found;
}

bool HasParentPart(const std::vector<std::string>& parts, size_t from) {
  return std::find(parts.begin() + static_cast<long>(from), parts.end(), "..") != parts.end();
}

// `folder` and its parents up to `top`, when it lies inside `top`.
std::vector<std::string> FoldersUpTo(const std::string& folder, const std::string& top) {
  std::vector<std::string> folders{folder};
  std::string at = NormalPath(folder);
  const std::string stop = NormalPath(top);
  if (!PathIsInside(at, stop)) return folders;
  while (at != stop) {
    std::string parent = DirectoryPart(at);
    if (parent == at) break;
    at = parent;
    folders.push_back(at);
  }
  return folders;
}

void AddSearched(std::vector<std::string>& searched, const std::string& folder) {
  const std::string shown = folder.empty() ? "." : folder;
  if (std::find(searched.begin(), searched.end(), shown) == searched.end()) {
    searched.push_back(shown);
  }
}

}  // namespace

std::string NormalPath(const std::string& path) {
  const size_t root = RootLength(path);
  std::vector<std::string> kept;
  for (std::string& part : SplitParts(path.substr(root), false)) {
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else if (part != ".." || root == 0) {
      kept.push_back(std::move(part));
    }
  }
  std::string normal = path.substr(0, root);
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) normal += PreferredSeparator();
    normal += kept[i];
  }
  return normal;
}

bool PathIsInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) {
    return RootLength(path) == 0 && path != ".." && path.rfind(std::string("..") + PreferredSeparator(), 0) != 0;
  }
  if (path.compare(0, folder.size(), folder) != 0) return false;
  return path.size() == folder.size() || IsPathSeparator(folder.back()) ||
         IsPathSeparator(path[folder.size()]);
}

std::string RelativeDosPath(const std::string& from, const std::string& to) {
  const std::vector<std::string> a = SplitParts(from.substr(RootLength(from)), false);
  const std::vector<std::string> b = SplitParts(to.substr(RootLength(to)), false);
  size_t common = 0;
  while (common < a.size() && common + 1 < b.size() && a[common] == b[common]) ++common;
  std::string text;
  for (size_t i = common; i < a.size(); ++i) text += "..\\";
  for (size_t i = common; i < b.size(); ++i) text += b[i] + (i + 1 < b.size() ? "\\" : "");
  return text;
}

FoundInclude FindInclude(FileSystem& files, const std::string& includingFile,
                         const std::string& name, const IncludeLookup& lookup) {
  FoundInclude result;
  const std::string folder = DirectoryPart(includingFile);
  const NameParts name_parts = SplitName(name);
  const std::vector<std::string>& parts = name_parts.parts;
  if (parts.empty()) return result;
  auto take = [&result](std::string path, IncludeFoundBy by) {
    if (path.empty()) return false;
    result.path = std::move(path);
    result.by = by;
    return true;
  };
  // As written, from the including file's folder.
  AddSearched(result.searched, folder);
  if (!name_parts.rooted && take(WalkParts(files, folder, parts, 0), IncludeFoundBy::kAsWritten)) {
    return result;
  }
  // The longest trailing part that names a file from that folder or a
  // parent; a part that climbs with ".." could leave the tree, so none does.
  const std::vector<std::string> folders = FoldersUpTo(folder, lookup.top);
  for (const std::string& up : folders) AddSearched(result.searched, up);
  for (size_t from = 0; from < parts.size(); ++from) {
    if (HasParentPart(parts, from)) continue;
    for (const std::string& up : folders) {
      if (from == 0 && !name_parts.rooted && up == folder) continue;  // tried as written
      if (take(WalkParts(files, up, parts, from), IncludeFoundBy::kTrailingPart)) return result;
    }
  }
  for (const std::string& dir : lookup.includeDirs) {
    AddSearched(result.searched, dir);
    for (size_t from = 0; from < parts.size(); ++from) {
      if (from > 0 && HasParentPart(parts, from)) continue;
      if (take(WalkParts(files, dir, parts, from), IncludeFoundBy::kIncludeDir)) return result;
    }
  }
  return result;
}

IncludePlace PlaceInclude(const std::string& name, const FoundInclude& found,
                          const std::string& includerOutput, const std::string& outputDirectory,
                          const std::string& treeRoot) {
  const std::string folder = NormalPath(DirectoryPart(includerOutput));
  const std::string to = NormalPath(outputDirectory);
  if (found.by == IncludeFoundBy::kAsWritten) {
    // The parts as written, spelled as on disk: the found path's last ones.
    const size_t count = SplitName(name).parts.size();
    const std::vector<std::string> onDisk = SplitParts(found.path, false);
    std::string tail;
    for (size_t i = onDisk.size() >= count ? onDisk.size() - count : 0; i < onDisk.size(); ++i) {
      tail = JoinPath(tail, onDisk[i]);
    }
    std::string output = NormalPath(JoinPath(folder, tail));
    if (output != to && PathIsInside(output, to)) return {output, ""};
  }
  IncludePlace place;
  const std::string root = NormalPath(treeRoot);
  const std::string path = NormalPath(found.path);
  if (!treeRoot.empty() && path != root && PathIsInside(path, root)) {
    const size_t skip = root.empty() ? 0 : root.size() + (IsPathSeparator(root.back()) ? 0 : 1);
    place.output = NormalPath(JoinPath(to, path.substr(skip)));
  } else {
    place.output = JoinPath(folder, FileNamePart(found.path));
  }
  place.lineName = RelativeDosPath(folder, place.output);
  // A line that already names that path stays as it is.
  if (UpperCase(place.lineName) == UpperCase(ReplaceAll(name, "/", "\\"))) place.lineName.clear();
  return place;
}

}  // namespace verto
