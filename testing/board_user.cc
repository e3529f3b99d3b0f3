/*
 * Hands a scratch directory tree to another user id and reads back who owns a path, taking a link
 * found there as itself and not its target.
 */
#include "testing/board_user.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace kestrel::testing {

void giveToBoardUser(const TempDir& dir) {
  const auto id = static_cast<uid_t>(kBoardUser);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(::lchown(dir.path().c_str(), id, id), 0) << dir.path();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    EXPECT_EQ(::lchown(entry.path().c_str(), id, id), 0) << entry.path();
}

long ownerOf(const std::string& path) {
  struct stat info {};
  // The -1 for a failed lstat can never equal kBoardUser.
  if (::lstat(path.c_str(), &info) != 0) return -1;
  return static_cast<long>(info.st_uid);
}

}  // namespace kestrel::testing
