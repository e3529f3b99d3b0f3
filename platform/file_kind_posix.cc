/*
 * Tells what a path leads to, and follows a symbolic link only after its owner has been checked.
 * fileKindAt uses lstat, so it sees the link itself and hands it to throughLink, which looks at
 * the target.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/file_kind.h"

namespace kestrel {
namespace {

using Kind = FileKind::Kind;

Kind kindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return Kind::kRegular;
  if (S_ISDIR(info.st_mode)) return Kind::kDirectory;
  if (S_ISFIFO(info.st_mode)) return Kind::kFifo;
  return Kind::kOther;
}

FileKind throughLink(const std::string& path, const struct stat& link) {
  if (link.st_uid != geteuid() && link.st_uid != 0) return {Kind::kForeignLink, path, {}};
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return {Kind::kBrokenLink, path, std::strerror(errno)};
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr)
    return {Kind::kUnknown, path, std::strerror(errno)};
  return {kindOf(info), resolved, {}};
}

}  // namespace

FileKind fileKindAt(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    // ENOENT also comes when a directory on the way is missing; a file in a directory's place
    // gives ENOTDIR and so kUnknown.
    if (errno == ENOENT) return {Kind::kMissing, path, {}};
    return {Kind::kUnknown, path, std::strerror(errno)};
  }
  if (S_ISLNK(info.st_mode)) return throughLink(path, info);
  return {kindOf(info), path, {}};
}

}  // namespace kestrel
