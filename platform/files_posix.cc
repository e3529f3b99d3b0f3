#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/replacement.h"
#include "text/line_ends.h"
#include "text/path_parts.h"

namespace kestrel {
namespace {

constexpr size_t kOutputBuffer = 1 << 16;
// A large file's disk writes are started every so many bytes written, so
// that they go on while the program does, and the flush at the end waits
// only for the last of them.
constexpr uint64_t kWritebackStep = 1 << 20;

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  ~FileSource() override { ::close(fd_); }
  size_t read(char* buffer, size_t size) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) break;
    }
    setFailed(systemErrorText(errno));
    return 0;
  }
  size_t readAt(uint64_t offset, char* buffer, size_t size) override {
    size_t done = 0;
    while (done < size) {
      const ssize_t got =
          ::pread(fd_, buffer + done, size - done, static_cast<off_t>(offset + done));
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        setFailed(systemErrorText(errno));
        return 0;
      }
      done += static_cast<size_t>(got);
    }
    return done;
  }
  uint64_t size() override {
    struct stat info;
    if (::fstat(fd_, &info) != 0) {
      setFailed(systemErrorText(errno));
      return 0;
    }
    return static_cast<uint64_t>(info.st_size);
  }
  std::optional<FileNumbers> fileNumbers() override {
    struct stat info;
    if (::fstat(fd_, &info) != 0) return std::nullopt;
    return FileNumbers{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  }
  int descriptor() const { return fd_; }

 private:
  int fd_;
};

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// Starts the disk writes of what fd holds unwritten, without waiting for
// them. Only a head start: where the system cannot, the flush does it all.
void startWriteback(int fd) {
#if defined(SYNC_FILE_RANGE_WRITE)
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

}  // namespace

namespace files_detail {

// A path with a zero byte names no file: the system would take it only up
// to that byte, which is another file than the one the text names.
bool namesAFile(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

bool syncDirectoryOf(const std::string& path) {
  const int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

}  // namespace files_detail

using files_detail::namesAFile;
using files_detail::syncDirectoryOf;

std::string systemErrorText(int error) { return std::strerror(error); }

Result<std::unique_ptr<ByteSource>> openInputFile(const std::string& path) {
  const auto refuse = [&path](std::string why) {
    return Status::openFailure(path, Direction::kInput, std::move(why));
  };
  if (!namesAFile(path)) return refuse(systemErrorText(ENOENT));
  // Non-blocking, so that a FIFO without a writer does not hold the open;
  // only a regular file is taken (a FIFO or a device never ends or blocks),
  // and its reads block as usual.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return refuse(systemErrorText(errno));
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int error = errno;
    const bool regular = S_ISREG(info.st_mode);
    ::close(fd);
    if (S_ISDIR(info.st_mode)) return refuse(systemErrorText(EISDIR));
    return refuse(regular ? systemErrorText(error) : std::string(kNotARegularFile));
  }
  return std::unique_ptr<ByteSource>(std::make_unique<FileSource>(fd));
}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path, Mode mode) {
  if (!namesAFile(path)) return nullptr;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::unique_ptr<OutputFile>(new OutputFile(fd, path, mode));
}

OutputFile::OutputFile(int fd, std::string path, Mode mode)
    : fd_(fd), path_(std::move(path)), mode_(mode) {
  buffer_.reserve(kOutputBuffer + 2);
}

OutputFile::~OutputFile() {
  if (replacement_ != nullptr && !closed_) {
    abandon();
  } else {
    close();
  }
}

void OutputFile::fail(int error) {
  if (!failed_) failureReason_ = systemErrorText(error);
  failed_ = true;
}

void OutputFile::write(std::string_view bytes) {
  if (closed_) {
    fail(EBADF);
    return;
  }
  if (mode_ == Mode::kBinary && bytes.size() >= kOutputBuffer) {
    // Large binary content goes out as it is, without a copy.
    flushBuffer();
    if (watch_) watch_(bytes);
    put(bytes.data(), bytes.size());
    return;
  }
  if (mode_ == Mode::kBinary)
    buffer_.append(bytes);
  else
    appendWithCrLf(buffer_, bytes);
  if (buffer_.size() >= kOutputBuffer) flushBuffer();
}

Result<std::unique_ptr<OutputFile>> OutputFile::extend(const std::string& path,
                                                       uint64_t keptLength) {
  const auto refuse = [&path](std::string why) {
    return Status::openFailure(path, Direction::kOutput, std::move(why));
  };
  if (!namesAFile(path)) return refuse(systemErrorText(ENOENT));
  if (isAnotherUsersLink(path)) return refuse(kAnotherUsersLink);
  // Non-blocking, so that a FIFO without a reader does not hold the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return refuse(systemErrorText(errno));
  struct stat info;
  std::string why;
  if (::fstat(fd, &info) != 0)
    why = systemErrorText(errno);
  else if (!S_ISREG(info.st_mode))
    why = kNotARegularFile;
  else if (static_cast<uint64_t>(info.st_size) < keptLength)
    why = kShorterThanKept;
  else if (::ftruncate(fd, static_cast<off_t>(keptLength)) != 0 ||
           ::lseek(fd, static_cast<off_t>(keptLength), SEEK_SET) < 0)
    why = systemErrorText(errno);
  if (!why.empty()) {
    ::close(fd);
    return refuse(why);
  }
  std::unique_ptr<OutputFile> file(new OutputFile(fd, path, Mode::kBinary));
  file->flushedAtEnd_ = true;
  return file;
}

bool OutputFile::copyFrom(ByteSource& source, uint64_t offset, uint64_t length) {
  if (closed_) {
    fail(EBADF);
    return false;
  }
  flushBuffer();
  // Bytes that a watcher must see are read and written.
  const auto* file = watch_ ? nullptr : dynamic_cast<const FileSource*>(&source);
  while (file != nullptr && length > 0 && !failed_) {
    auto from = static_cast<off_t>(offset);
    const ssize_t copied =
        ::copy_file_range(file->descriptor(), &from, fd_, nullptr, static_cast<size_t>(length), 0);
    if (copied < 0 && errno == EINTR) continue;
    // Where the system cannot copy (another file system, a device), or a
    // copy failed, the rest is read and written, which names the failure.
    if (copied <= 0) break;
    wrote(static_cast<uint64_t>(copied));
    offset += static_cast<uint64_t>(copied);
    length -= static_cast<uint64_t>(copied);
  }
  return copyByReading(source, offset, length);
}

bool OutputFile::copyByReading(ByteSource& source, uint64_t offset, uint64_t length) {
  std::string block(static_cast<size_t>(std::min<uint64_t>(length, 1 << 20)), '\0');
  while (length > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(length, block.size()));
    const size_t got = source.readAt(offset, block.data(), want);
    if (got == 0) {
      fail(source.failed() ? EIO : ENODATA);
      return false;
    }
    if (watch_) watch_(std::string_view(block.data(), got));
    if (!failed_) put(block.data(), got);
    offset += got;
    length -= got;
  }
  return true;
}

void OutputFile::flushBuffer() {
  if (!buffer_.empty() && watch_) watch_(buffer_);
  if (!buffer_.empty()) put(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void OutputFile::put(const char* data, size_t size) {
  if (!writeAll(fd_, data, size)) {
    fail(errno);
    return;
  }
  wrote(size);
}

void OutputFile::wrote(uint64_t bytes) {
  if (!flushedAtEnd_) return;
  unstarted_ += bytes;
  if (unstarted_ < kWritebackStep) return;
  unstarted_ = 0;
  startWriteback(fd_);
}

namespace {

std::optional<FileStamp> stampOf(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                   static_cast<uint64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                   static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace

std::optional<FileStamp> OutputFile::stamp() const {
  struct stat info;
  if (closed_ || ::fstat(fd_, &info) != 0) return std::nullopt;
  return stampOf(info);
}

std::optional<FileStamp> fileStampAt(const std::string& path) {
  struct stat info;
  if (!namesAFile(path) || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return stampOf(info);
}

bool OutputFile::sync() {
  if (closed_) return !failed_;
  flushBuffer();
  // A device or a pipe cannot be flushed to a disk; that is no failure.
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
  return !failed_;
}

bool OutputFile::close() {
  if (replacement_ != nullptr) return commit();
  if (closed_) return !failed_;
  flushBuffer();
  if (::close(fd_) != 0) fail(errno);
  closed_ = true;
  return !failed_;
}

bool fileExists(const std::string& path) {
  struct stat info;
  return namesAFile(path) && ::stat(path.c_str(), &info) == 0;
}

unsigned permissionBitsOf(const std::string& path) {
  struct stat info;
  if (!namesAFile(path) || ::stat(path.c_str(), &info) != 0) return kNewFileMode;
  return static_cast<unsigned>(info.st_mode & 0777);
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

Status replaceFile(const std::string& from, const std::string& to) {
  // The file put in place takes the mode and group of the one it
  // replaces, as a file replaced whole does.
  const int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat own;
  if (fd >= 0 && ::fstat(fd, &own) == 0 && S_ISREG(own.st_mode))
    files_detail::giveMode(fd, to, static_cast<unsigned>(own.st_mode) & 0777u);
  if (fd >= 0) ::close(fd);
  if (::rename(from.c_str(), to.c_str()) != 0)
    return Status::openFailure(to, Direction::kOutput, systemErrorText(errno));
  if (!syncDirectoryOf(to)) return Status::openFailure(to, Direction::kOutput);
  return Status::ok();
}

Status placeNewFile(const std::string& from, const std::string& to) {
  const auto refuse = [&to](int error) {
    return Status::openFailure(to, Direction::kOutput, systemErrorText(error));
  };
  const int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return refuse(errno);
  const bool synced = ::fsync(fd) == 0;
  const int syncError = errno;
  ::close(fd);
  if (!synced) return refuse(syncError);
  // A file system that takes no flags of renameat2 (EINVAL) gets a
  // link and an unlink, which refuse an existing name the same way.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL || ::link(from.c_str(), to.c_str()) != 0) return refuse(errno);
    ::unlink(from.c_str());
  }
  if (!syncDirectoryOf(to)) return Status::openFailure(to, Direction::kOutput);
  return Status::ok();
}

FileIdentity fileIdentity(const std::string& path) {
  FileIdentity identity;
  struct stat info;
  if (namesAFile(path) && ::stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = static_cast<unsigned long long>(info.st_dev);
    identity.inode = static_cast<unsigned long long>(info.st_ino);
    return identity;
  }
  const std::string name = baseNameOf(path);
  const std::string directory = canonicalDirectory(directoryOf(path));
  identity.path = directory.empty() ? path : directory + (directory == "/" ? "" : "/") + name;
  return identity;
}

Result<std::string> readWholeFile(const std::string& path) {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(path);
  if (!opened.isOk()) return opened.status();
  ByteSource& source = **opened;
  std::string bytes = readToEnd(source);
  if (source.failed()) return Status::readFailure(path, source.failureReason());
  return bytes;
}

Status writeFileAtomically(const std::string& path, std::string_view bytes, OutputFile::Mode mode,
                           unsigned newFileMode) {
  Result<std::unique_ptr<OutputFile>> replaced = OutputFile::replace(path, mode, newFileMode);
  if (!replaced.isOk()) return replaced.status();
  std::unique_ptr<OutputFile>& out = *replaced;
  out->write(bytes);
  if (out->commit()) return Status::ok();
  return Status::writeFailure(path, out->failureReason());
}

}  // namespace kestrel
