#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/bulletin_file.h"
#include "platform/files.h"

namespace kestrel {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads to the end, or until one byte past the limit shows that a file
// grew beyond it after it was looked at.
// kCannotRead, with the system's reason for the last call that failed.
BulletinFileRead cannotRead(std::string* reason) {
  if (reason != nullptr) *reason = systemErrorText(errno);
  return BulletinFileRead::kCannotRead;
}

BulletinFileRead readAll(int fd, size_t expected, std::string& bytes, std::string* reason) {
  bytes.assign(expected + 1, '\0');
  size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return cannotRead(reason);
    if (got == 0) break;
    have += static_cast<size_t>(got);
    if (have == bytes.size() && bytes.size() <= kBulletinFileLimit) {
      bytes.resize(std::min(bytes.size() * 2, kBulletinFileLimit + 1));
    }
  }
  if (have > kBulletinFileLimit) return BulletinFileRead::kTooLarge;
  bytes.resize(have);
  return BulletinFileRead::kRead;
}

}  // namespace

BulletinFileRead readBulletinFile(const std::string& path, std::string& bytes,
                                  std::string* reason) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; the
  // flag does not change how a regular file reads.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return cannotRead(reason);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return cannotRead(reason);
  if (!S_ISREG(status.st_mode)) return BulletinFileRead::kNotRegular;
  if (status.st_size > static_cast<off_t>(kBulletinFileLimit)) return BulletinFileRead::kTooLarge;
  return readAll(file.get(), static_cast<size_t>(status.st_size), bytes, reason);
}

}  // namespace kestrel
