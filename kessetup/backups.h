// The copies of the configuration that kessetup keeps when it replaces
// it: NAME.bak the newest, then NAME.bak.1 to NAME.bak.4, older each, so
// that a second slip in the form still leaves the configuration of before
// the first.
#ifndef KESTREL_KESSETUP_BACKUPS_H_
#define KESTREL_KESSETUP_BACKUPS_H_

#include <string>

namespace kestrel {

// How many copies are kept; a new one drops the oldest.
constexpr size_t kBackupGenerations = 5;

// The name of a copy of the file at path: generation 0 is the newest,
// path + ".bak"; generation n > 0 is path + ".bak." + n.
std::string backupName(const std::string& path, size_t generation);

struct BackupFailure {
  size_t generation = 0;  // of the copy that could not be moved
  std::string reason;     // the system's reason
};

// Makes room for a new newest copy: each copy there moves one generation
// older and the oldest is dropped. Only regular files are moved: a copy
// that is anything else (a directory, a link) stops it before any is
// moved. False, with failure filled in, when a copy is not a regular file
// or cannot be moved; the copies after it in the move are as they were.
bool makeRoomForBackup(const std::string& path, BackupFailure& failure);

}  // namespace kestrel

#endif
