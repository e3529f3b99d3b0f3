// Files as the suite uses them: inputs opened read-only without locking
// (the host may be writing them), outputs created or emptied and written
// through a buffer whose every failure is remembered, and the atomic
// replacement of one file by another. The POSIX side is files_posix.cc.
#ifndef KESTREL_COMMON_FILES_H_
#define KESTREL_COMMON_FILES_H_

#include <memory>
#include <string>
#include <string_view>

#include "common/byte_source.h"

namespace kestrel {

// Opens path for reading only; nothing is locked. nullptr when the file
// cannot be opened or is not a regular file (a directory, a FIFO, a
// device). A path holding a zero byte names no
// file, here and in OutputFile::create and fileExists.
std::unique_ptr<ByteSource> openInputFile(const std::string& path);

class OutputFile {
 public:
  enum class Mode {
    kText,    // every "\n" is written as CR LF
    kBinary,  // bytes as they are
  };

  // Creates path, or empties an existing file. nullptr when that fails.
  static std::unique_ptr<OutputFile> create(const std::string& path, Mode mode);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes);
  // Pushes the buffer to the file and the file to the disk.
  bool sync();
  // Writes out what is buffered and closes. True when every write, the
  // flush and the close succeeded. Further calls return the same answer.
  bool close();
  bool failed() const { return failed_; }
  const std::string& path() const { return path_; }

 private:
  OutputFile(int fd, std::string path, Mode mode);
  void flushBuffer();

  int fd_;
  std::string path_;
  Mode mode_;
  std::string buffer_;
  bool failed_ = false;
  bool closed_ = false;
};

bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);
bool removeFile(const std::string& path);
// Renames from over to in one step, then flushes the directory entry to
// disk so that the rename survives a power cut.
bool replaceFile(const std::string& from, const std::string& to);

enum class ReadOutcome {
  kRead,       // bytes hold the whole file
  kNotOpened,  // as openInputFile: missing, unreadable, not a regular file
  kFailed,     // opened, but a read failed: bytes are not the whole file
};
// Reads a whole (binary) file.
ReadOutcome readWholeFile(const std::string& path, std::string& bytes);

// Writes bytes to a temporary name beside path, flushes it to disk and
// renames it over path: at every moment path holds the old content or
// the new one, whole. False (and path untouched) when any step fails.
bool writeFileAtomically(const std::string& path, std::string_view bytes, OutputFile::Mode mode);

}  // namespace kestrel

#endif
