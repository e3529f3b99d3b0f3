#include "kessetup/backups.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

bool isThere(const std::string& name) {
  std::error_code error;
  return fs::symlink_status(name, error).type() != fs::file_type::not_found;
}

bool isRegular(const std::string& name) {
  std::error_code error;
  return fs::symlink_status(name, error).type() == fs::file_type::regular;
}

// The generation of the first copy that is there but is no regular file,
// or kBackupGenerations when there is none.
size_t firstUnmovable(const std::string& path) {
  for (size_t generation = 0; generation < kBackupGenerations; ++generation) {
    const std::string name = backupName(path, generation);
    if (isThere(name) && !isRegular(name)) return generation;
  }
  return kBackupGenerations;
}

}  // namespace

std::string backupName(const std::string& path, size_t generation) {
  const std::string newest = path + ".bak";
  return generation == 0 ? newest : newest + "." + std::to_string(generation);
}

bool makeRoomForBackup(const std::string& path, BackupFailure& failure) {
  const size_t unmovable = firstUnmovable(path);
  if (unmovable < kBackupGenerations) {
    failure = {unmovable, kNotARegularFile};
    return false;
  }
  // Oldest first, so that each move lands on a name already moved on (the
  // oldest's own name is simply replaced).
  for (size_t generation = kBackupGenerations - 1; generation > 0; --generation) {
    const std::string from = backupName(path, generation - 1);
    if (!isThere(from)) continue;
    std::error_code error;
    fs::rename(from, backupName(path, generation), error);
    if (error) {
      failure = {generation - 1, error.message()};
      return false;
    }
  }
  return true;
}

}  // namespace kestrel
