/*
 * Implements file input and output on POSIX descriptors, repeating reads and writes that a signal
 * interrupts. Output gathers in a buffer that flushBuffer hands to writeAll; a failure sets
 * failed_, which nothing clears, so sync and close also report errors from earlier writes.
 * Whole-file replacement writes a neighbouring file, syncs and closes it, then renames it over the
 * target and syncs the directory. That order matters: a rename ahead of the data could leave an
 * incomplete file after a power cut.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/files.h"

namespace kestrel {
namespace {

constexpr size_t kOutputBuffer = 1 << 16;

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  ~FileSource() override { ::close(fd_); }
  // Returns 0 both at the end of the file and on an error; only failed() tells them apart.
  size_t read(char* buffer, size_t size) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) break;
    }
    setFailed();
    return 0;
  }
  // Unlike read, pread leaves the file position alone, so the two can be mixed. A non-zero result
  // below size means the file ended; an error gives 0 even after some bytes arrived.
  size_t readAt(uint64_t offset, char* buffer, size_t size) override {
    size_t done = 0;
    while (done < size) {
      const ssize_t got =
          ::pread(fd_, buffer + done, size - done, static_cast<off_t>(offset + done));
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        setFailed();
        return 0;
      }
      done += static_cast<size_t>(got);
    }
    return done;
  }
  uint64_t size() override {
    struct stat info;
    if (::fstat(fd_, &info) != 0) {
      setFailed();
      return 0;
    }
    return static_cast<uint64_t>(info.st_size);
  }

 private:
  int fd_;
};

// A write may take only part: if 4 of 10 bytes are taken, the loop goes on with the last 6.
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

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A path with a zero byte names no file: the system would take it only up
// to that byte, which is another file than the one the text names.
bool namesAFile(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

bool syncDirectoryOf(const std::string& path) {
  const int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // EINVAL means that this file system cannot sync a directory, which is not counted as a failure.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

}  // namespace

std::unique_ptr<ByteSource> openInputFile(const std::string& path) {
  if (!namesAFile(path)) return nullptr;
  // Non-blocking, so that a FIFO without a writer does not hold the open;
  // only a regular file is taken (a FIFO or a device never ends or blocks),
  // and its reads block as usual.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FileSource>(fd);
}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path, Mode mode) {
  if (!namesAFile(path)) return nullptr;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<OutputFile>(new OutputFile(fd, path, mode));
}

OutputFile::OutputFile(int fd, std::string path, Mode mode)
    : fd_(fd), path_(std::move(path)), mode_(mode) {
  buffer_.reserve(kOutputBuffer + 2);
}

OutputFile::~OutputFile() { close(); }

void OutputFile::write(std::string_view bytes) {
  // A write after close makes later calls of close answer false.
  if (closed_) {
    failed_ = true;
    return;
  }
  if (mode_ == Mode::kBinary) {
    buffer_.append(bytes);
  } else {
    while (!bytes.empty()) {
      const size_t lf = bytes.find('\n');
      if (lf == std::string_view::npos) {
        buffer_.append(bytes);
        break;
      }
      // For "a\nb" this appends "a", then CR LF, and the next round takes "b".
      buffer_.append(bytes.data(), lf);
      buffer_.append("\r\n", 2);
      bytes.remove_prefix(lf + 1);
    }
  }
  if (buffer_.size() >= kOutputBuffer) flushBuffer();
}

void OutputFile::flushBuffer() {
  if (!buffer_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
  // Emptied after a failure too, so the buffer does not keep growing; failed_ remembers the loss.
  buffer_.clear();
}

bool OutputFile::sync() {
  if (closed_) return !failed_;
  flushBuffer();
  if (::fsync(fd_) != 0) failed_ = true;
  return !failed_;
}

bool OutputFile::close() {
  if (closed_) return !failed_;
  flushBuffer();
  if (::close(fd_) != 0) failed_ = true;
  // Set even when the close failed: a second close could hit another file that has since been
  // given the same descriptor number.
  closed_ = true;
  return !failed_;
}

bool fileExists(const std::string& path) {
  struct stat info;
  return namesAFile(path) && ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool replaceFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  return syncDirectoryOf(to);
}

ReadOutcome readWholeFile(const std::string& path, std::string& bytes) {
  auto source = openInputFile(path);
  if (!source) return ReadOutcome::kNotOpened;
  // Cleared only after the open, so kNotOpened leaves the caller's bytes as they were.
  bytes.clear();
  char block[1 << 16];
  while (const size_t got = source->read(block, sizeof block)) bytes.append(block, got);
  return source->failed() ? ReadOutcome::kFailed : ReadOutcome::kRead;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, OutputFile::Mode mode) {
  // The same directory keeps both names on one file system, which rename needs.
  const std::string temporary = path + ".partial";
  auto out = OutputFile::create(temporary, mode);
  if (!out) return false;
  out->write(bytes);
  const bool written = out->sync() && out->close();
  if (!written || !replaceFile(temporary, path)) {
    removeFile(temporary);
    return false;
  }
  return true;
}

}  // namespace kestrel
