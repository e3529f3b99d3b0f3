// An exclusive lock on a file that stays: flock on a regular file that is
// created when missing and never deleted, since deleting it would let a
// third process take a new file's lock while a second still holds the old
// one.
#ifndef KESTREL_PLATFORM_FILE_LOCK_H_
#define KESTREL_PLATFORM_FILE_LOCK_H_

#include <memory>
#include <optional>
#include <string>

namespace kestrel {

// Why a lock was not taken: another process holds it, or the file could
// not be opened, created or locked (error says why: a directory there,
// a directory or file this user may not write, a read-only file system).
struct LockRefusal {
  bool held = false;
  int error = 0;  // the system's error number when not held
  // The process that holds it, where the system tells (0: not known).
  long holder = 0;
  std::string holderName;  // its command name ("kestrel"), where known
};

class FileLock {
 public:
  // The lock on path, or nullptr when another process holds it or path
  // cannot be opened or locked (a directory, a read-only directory, a
  // symbolic link, which is never followed); then *why, when given, says
  // which. The descriptor is inherited by the programs this process
  // starts, so the lock lasts until they have ended too.
  static std::unique_ptr<FileLock> acquire(const std::string& path, LockRefusal* why = nullptr);
  // The lock on a lock file that exists, opened for reading only (in a
  // directory, or of a file, that this user may not write). nullptr as
  // acquire, and when there is no file at path.
  static std::unique_ptr<FileLock> acquireExisting(const std::string& path);

  // The lock on path that the process which started this one holds for it:
  // the descriptor whose number the environment variable holds, when it
  // is open on the file at path and its lock is this process's to hold
  // (flock on it succeeds: it shares the starter's lock). nullptr when the
  // variable is not set or names no such descriptor.
  static std::unique_ptr<FileLock> inherited(const char* variable, const std::string& path);
  // Sets the environment variable to this lock's descriptor, for the
  // programs this process starts (inherited).
  void passToChildren(const char* variable) const;

  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

enum class FileLockState {
  kFree,      // nobody holds it (or the file does not exist yet)
  kHeld,      // another process holds it now
  kUnusable,  // the file exists but cannot be opened or locked
};

// Looks at the lock on path without keeping it and without creating the
// file.
FileLockState probeFileLock(const std::string& path);

// The lock on path tried as acquire tries it (an existing file opened for
// reading and writing and locked), and let go at once; a missing file is
// not made: its directory is asked whether it could be. Nothing when
// acquire would take the lock; otherwise what it would refuse.
std::optional<LockRefusal> tryFileLock(const std::string& path);

}  // namespace kestrel

#endif
