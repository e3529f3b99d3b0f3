#include "board/dos_path.h"

#include <algorithm>
#include <cstdlib>

#include "platform/directories.h"

namespace kestrel {
namespace {

constexpr char kVariablePrefix[] = "KESTREL_DRIVE_";

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// DOS folds only the letters of the ASCII range for a file name lookup.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

bool hasDriveLetter(std::string_view path) {
  return path.size() >= 2 && isLetter(path[0]) && path[1] == ':';
}

// The non-empty pieces between separators.
std::vector<std::string> components(std::string_view path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    if (end > start) out.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string joined(const std::string& base, const std::vector<std::string>& names) {
  std::string out = base;
  for (const std::string& name : names) {
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
  }
  return out;
}

// The entries of directory equal to name but for letter case, in byte
// order.
std::vector<std::string> matchingEntries(const std::string& directory, const std::string& name) {
  std::vector<std::string> matches;
  for (const std::string& entry : directoryEntryNames(directory)) {
    if (sameIgnoringCase(entry, name)) matches.push_back(entry);
  }
  std::sort(matches.begin(), matches.end());
  return matches;
}

// "/d/DISPLAY and /d/display": the entries that one name matches.
std::string namedTogether(const std::string& directory, const std::vector<std::string>& entries) {
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += i + 1 == entries.size() ? " and " : ", ";
    out += joined(directory, {entries[i]});
  }
  return out;
}

// A walk down from base, one component at a time. A bounded walk is on a
// drive, where ".." at the drive's directory stays there; an unbounded one
// keeps such a ".." for Linux to follow. An empty base is the current
// directory. Each component is the entry that it matches but for letter
// case, or itself when there is none (a file still to be created, a
// directory not readable); where it matches several, DOS could open
// either, and the first such place is kept as the walk's ambiguity.
class DosWalk {
 public:
  DosWalk(std::string base, std::vector<std::string> names, bool bounded)
      : base_(std::move(base)), names_(std::move(names)), bounded_(bounded) {}

  void step(const std::string& component) {
    if (component == ".") return;
    if (component == "..") {
      if (!names_.empty() && names_.back() != "..") {
        names_.pop_back();
      } else if (!bounded_) {
        names_.push_back(component);
      }
      return;
    }
    const std::string here = joined(base_, names_);
    const std::vector<std::string> matches = matchingEntries(here.empty() ? "." : here, component);
    if (matches.size() > 1 && ambiguity_.empty()) ambiguity_ = namedTogether(here, matches);
    names_.push_back(matches.empty() ? component : matches.front());
  }
  std::string path() const { return joined(base_, names_); }
  const std::string& ambiguity() const { return ambiguity_; }

 private:
  std::string base_;
  std::vector<std::string> names_;
  bool bounded_;
  std::string ambiguity_;
};

DosResolution walk(DosWalk walker, std::string_view rest) {
  for (const std::string& component : components(rest)) walker.step(component);
  return {walker.path(), walker.ambiguity()};
}

// The components of directory below root, when directory is root or lies
// under it (both canonical).
bool below(const std::string& root, const std::string& directory, std::vector<std::string>& names) {
  if (root.empty() || directory.empty()) return false;
  if (directory != root && directory.compare(0, root.size(), root) != 0) return false;
  if (directory.size() > root.size() && root != "/" && directory[root.size()] != '/') return false;
  names = components(std::string_view(directory).substr(root.size()));
  return true;
}

// The walk for a path without drive letter: from the current directory,
// bounded by the mapped drive that holds it (the deepest, if mappings
// nest). False when the path names the root of a drive that is not known.
bool walkFromCurrentDirectory(const std::string& path, const DriveMap& drives,
                              const std::string& currentDirectory, DosResolution& resolved) {
  std::string root;
  std::vector<std::string> names;
  for (const std::string& directory : drives.directory) {
    const std::string canonical = directory.empty() ? "" : canonicalDirectory(directory);
    std::vector<std::string> inside;
    if (canonical.size() > root.size() && below(canonical, currentDirectory, inside)) {
      root = canonical;
      names = std::move(inside);
    }
  }
  const bool rooted = isSeparator(path[0]);
  if (root.empty()) {
    if (rooted) return false;
    resolved = walk(DosWalk(currentDirectory, {}, false), path);
    return true;
  }
  if (rooted) names.clear();
  resolved = walk(DosWalk(root, std::move(names), true), path);
  return true;
}

}  // namespace

bool DriveMap::anyMapped() const {
  for (const std::string& d : directory) {
    if (!d.empty()) return true;
  }
  return false;
}

const std::string& DriveMap::directoryOf(char letter) const {
  static const std::string none;
  if (!isLetter(letter)) return none;
  return directory[static_cast<size_t>(upper(letter) - 'A')];
}

DriveMap driveMapFromEnvironment() {
  DriveMap drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string(kVariablePrefix) + letter;
    if (const char* value = std::getenv(name.c_str())) {
      drives.directory[static_cast<size_t>(letter - 'A')] = value;
    }
  }
  return drives;
}

DosResolution resolveDosPathWithAmbiguity(const std::string& path, const DriveMap& drives,
                                          const std::string& currentDirectory) {
  if (hasDriveLetter(path)) {
    const std::string& root = drives.directoryOf(path[0]);
    if (root.empty()) return {path, {}};
    return walk(DosWalk(root, {}, true), std::string_view(path).substr(2));
  }
  if (!drives.anyMapped() || path.find('\\') == std::string::npos) return {path, {}};
  DosResolution resolved;
  if (walkFromCurrentDirectory(path, drives, currentDirectory, resolved)) return resolved;
  return {path, {}};
}

std::string resolveDosPath(const std::string& path, const DriveMap& drives,
                           const std::string& currentDirectory) {
  return resolveDosPathWithAmbiguity(path, drives, currentDirectory).path;
}

namespace {

const DriveMap& environmentDrives() {
  static const DriveMap drives = driveMapFromEnvironment();
  return drives;
}

}  // namespace

std::string resolveConfiguredPath(const std::string& configuredPath) {
  const DriveMap& drives = environmentDrives();
  if (!drives.anyMapped()) return configuredPath;
  return resolveDosPath(configuredPath, drives, canonicalDirectory("."));
}

std::string configuredPathAmbiguity(const std::string& configuredPath) {
  const DriveMap& drives = environmentDrives();
  if (!drives.anyMapped()) return {};
  const std::string twins =
      resolveDosPathWithAmbiguity(configuredPath, drives, canonicalDirectory(".")).ambiguity;
  if (twins.empty()) return {};
  return "Names that differ only in case, which DOS cannot tell apart: " + twins;
}

char unmappedDriveLetter(const std::string& configuredPath) {
  if (!hasDriveLetter(configuredPath)) return 0;
  if (!environmentDrives().directoryOf(configuredPath[0]).empty()) return 0;
  return upper(configuredPath[0]);
}

char driveWithoutDirectory(const std::string& configuredPath) {
  if (!hasDriveLetter(configuredPath)) return 0;
  const std::string& directory = environmentDrives().directoryOf(configuredPath[0]);
  if (directory.empty() || isDirectory(directory)) return 0;
  return upper(configuredPath[0]);
}

std::string driveWithoutDirectoryText(char letter) {
  return std::string("Drive ") + letter + ": is " + driveVariableName(letter) + "=" +
         environmentDrives().directoryOf(letter) + ", which names no directory";
}

std::string driveVariableName(char letter) { return kVariablePrefix + std::string(1, letter); }

}  // namespace kestrel
