#include "run/includes.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/run_error.h"
#include "core/text.h"
#include "platform/path_syntax.h"
#include "run/binary_source.h"
#include "run/output_names.h"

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
    return RootLength(path) == 0 && path != ".." &&
           path.rfind(std::string("..") + PreferredSeparator(), 0) != 0;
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

SourcePlace SourcePlaceOf(const RunContext& run, const std::string& source) {
  auto tree = run.treeSources.find(source);
  if (tree == run.treeSources.end()) return {DirectoryPart(source), ""};
  std::string root = source.substr(0, source.size() - tree->second.size());
  return {root, root};
}

std::string IncludeNameOf(std::string_view line) {
  std::string_view text = TrimLeadingBlanks(line);
  const std::string upper = UpperCase(text.substr(0, std::min<size_t>(text.size(), 4)));
  if (StartsWith(text, "'")) {
    text.remove_prefix(1);
  } else if (StartsWith(upper, "REM") && (text.size() == 3 || text[3] == ' ')) {
    text.remove_prefix(3);
  } else {
    return "";
  }
  const std::string comment = UpperCase(TrimLeadingBlanks(text));
  if (!StartsWith(comment, "$INCLUDE") || Contains(comment, "QB.BI") ||
      Contains(comment, "QBX.BI")) {
    return "";
  }
  const size_t open = comment.find_first_of("'\"", 8);
  if (open == std::string::npos) return "";
  const size_t close = comment.find_first_of("'\"", open + 1);
  return comment.substr(open + 1, close == std::string::npos ? close : close - open - 1);
}

namespace {

// What the check of the include outputs knows: which file each output
// path is written from, and the includes already followed.
struct IncludeCheck {
  RunContext& run;
  std::map<std::string, std::pair<std::string, std::string>> outputs;  // key: canonical, as named
  std::set<std::string> followed;  // an include and the folder of its includer's output
  bool refused = false;

  void Claim(const std::string& output, const std::string& path) {
    const std::string canonical = run.files.CanonicalPath(path);
    auto [earlier, added] =
        outputs.emplace(ComparablePath(output), std::make_pair(canonical, path));
    if (added || earlier->second.first == canonical) return;
    run.console.Err("verto: " + earlier->second.second + " and " + path +
                    " would both be written to " + output + "\n");
    refused = true;
  }

  // Follows the includes of `path`, whose output is `output`.
  void Follow(const std::string& path, const std::string& output, const SourcePlace& place,
              int depth) {
    if (depth > static_cast<int>(kMaxOpenFiles)) return;
    auto reader = run.files.OpenForReading(path);
    if (!reader) return;  // (the conversion says why)
    SourceText text = ReadSourceFrom(path, std::move(reader));
    if (!text.refusal.empty()) return;
    std::unique_ptr<LineReader> lines = SourceLines(text);
    std::vector<std::string> names;
    std::string_view line;
    while (lines->ReadLineView(line)) {
      std::string name = IncludeNameOf(line);
      if (!name.empty()) names.push_back(std::move(name));
    }
    lines.reset();
    for (const std::string& name : names) {
      FoundInclude found = FindInclude(run.files, path, name, {place.searchTop, run.includeDirs});
      if (found.path.empty()) continue;
      IncludePlace to = PlaceInclude(name, found, output, run.outputDirectory, place.treeRoot);
      if (!followed.insert(run.files.CanonicalPath(found.path) + "\n" + DirectoryPart(to.output))
               .second) {
        continue;
      }
      if (OutputIsSource(run, found.path, to.output)) continue;  // (not converted)
      Claim(to.output, found.path);
      Follow(found.path, to.output, place, depth + 1);
    }
  }
};

}  // namespace

void CheckIncludeOutputs(RunContext& run) {
  IncludeCheck check{run, {}, {}, false};
  for (const std::string& source : run.sources) check.Claim(OutputFileName(run, source), source);
  for (const std::string& source : run.sources) {
    check.Follow(source, OutputFileName(run, source), SourcePlaceOf(run, source), 1);
  }
  if (check.refused) {
    run.console.Err("verto: nothing was converted.\n");
    throw RunEnd(2);
  }
}

}  // namespace verto
