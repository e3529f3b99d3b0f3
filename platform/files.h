// Files as the suite uses them: inputs opened read-only without locking
// (the host may be writing them), outputs written through a buffer whose
// every failure is remembered, and files replaced whole. The POSIX side is
// files_posix.cc and replacement_posix.cc.
#ifndef KESTREL_PLATFORM_FILES_H_
#define KESTREL_PLATFORM_FILES_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/result.h"
#include "platform/status.h"

namespace kestrel {

// Opens path for reading only; nothing is locked. A file that cannot be
// opened or is not a regular file (a directory, a FIFO, a device) is the
// open failure of path (Input), with the system's text for the error or
// kNotARegularFile. A path holding a zero byte names no file, here and
// in OutputFile::create, OutputFile::replace and fileExists.
Result<std::unique_ptr<ByteSource>> openInputFile(const std::string& path);
constexpr const char* kNotARegularFile = "Not a regular file";
constexpr const char* kShorterThanKept = "Shorter than its kept length";

// Permission bits of a file replaced whole where no file stood before
// (the umask's bits are taken off). A file that replaces another takes
// the bits of the one it replaces instead, less the umask's bits.
constexpr unsigned kNewFileMode = 0666;
// Added to a file's bits: it gets them (less the umask's) also when it
// replaces a file that had others.
constexpr unsigned kModeOverridesReplaced = 010000000;
// For files that hold what others must not read (callers' phone numbers):
// 0600 less the umask, whatever the file replaced allowed, so that one
// left readable by all by an earlier version is made private again.
constexpr unsigned kPrivateFileMode = 0600 | kModeOverridesReplaced;

// What marks the temporary files that OutputFile::replace makes: beside a
// final name "NAME", ".NAME" then this then six random letters or digits.
constexpr const char* kTemporaryInfix = ".kes-";

// What tells that a regular file is still the one a program wrote: its
// device, inode and size, and when its bytes last changed, to the
// nanosecond. A rename keeps all of them.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file at path (links followed); none when
// there is nothing there or something else than a regular file.
std::optional<FileStamp> fileStampAt(const std::string& path);

class OutputFile {
 public:
  enum class Mode {
    kText,    // every "\n" is written as CR LF
    kBinary,  // bytes as they are
  };

  // Creates path, or empties an existing file, and writes it in place.
  // nullptr when that fails. Only for files that nobody reads while they
  // are written (the boards of the test-data generator); every file of
  // the programs is made with replace.
  static std::unique_ptr<OutputFile> create(const std::string& path, Mode mode);

  // A file replaced whole. Readers of path see the old file (or none)
  // until commit() succeeds, then the new one whole; never a part.
  //
  // replace() is the moment the file is "opened": it creates a temporary
  // file beside the final name (".NAME.kes-XXXXXX", unpredictable,
  // O_CREAT|O_EXCL|O_NOFOLLOW, mode 0600) and removes the temporary files
  // that an earlier run killed outright left for that name. nullptr when
  // the file cannot be made, with the reason. The directories on
  // the way to it must be safe (platform/directory_safety.h): another
  // user's link among them, or one that anybody may write, is refused.
  // The final name:
  // - a symbolic link is followed only when it belongs to the user
  //   running (then the file it names is the one replaced); a link of
  //   anybody else's is refused;
  // - a directory is refused; an existing file that this user may not
  //   write is refused, as an open for writing would be;
  // - a character device or FIFO (/dev/null, a pipe) cannot be replaced:
  //   it is written in place, and commit() only flushes it.
  // The temporary file is on the fatal-signal cleanup list (see
  // common/fatal_signal.h) until it is renamed or removed.
  //
  // commit(): writes out the buffer, flushes the file to disk, gives it
  // its permission bits (those of the file it replaces, or newFileMode,
  // less the umask's bits) and the group of the file it replaces where the
  // user may set it, renames it over the final name and flushes the
  // directory. False when any write or step failed; then the temporary
  // file is removed and the final name is as it was. close() is commit().
  //
  // abandon(), and the destructor of a replacing file that was neither
  // committed nor abandoned: the temporary file is removed and the final
  // name stays as it was. A program that stops part-way simply drops its
  // files.
  static Result<std::unique_ptr<OutputFile>> replace(const std::string& path, Mode mode,
                                                     unsigned newFileMode = kNewFileMode);
  bool commit();
  void abandon();

  // An existing regular file written on in place after its first
  // keptLength bytes, in binary: what follows them is cut away first. For
  // a kept file that only grows, whose valid length another file records.
  // A link of the user's own is followed, another user's refused. A
  // failure is the open failure of path (Output) with the reason; a file
  // shorter than keptLength is one (kShorterThanKept). sync() flushes it
  // to disk, close() ends it.
  static Result<std::unique_ptr<OutputFile>> extend(const std::string& path, uint64_t keptLength);

  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes);
  // Writes length bytes of source from offset on as they are, in either
  // mode; from one file to another the system copies them without
  // handing them to the program. False when source failed to read or
  // ended before them (the file is then failed too); a write failure is
  // remembered as for write().
  bool copyFrom(ByteSource& source, uint64_t offset, uint64_t length);
  // Pushes the buffer to the file and the file to the disk.
  bool sync();
  // Hands watch every run of bytes as it goes to the file, in order (in
  // text mode with its CR LF line ends, copyFrom's bytes too, which are
  // then read and written): what the file holds, without reading it back.
  void watchWrites(std::function<void(std::string_view)> watch) { watch_ = std::move(watch); }
  // The stamp of the file as written so far (after sync(), as it stands
  // once in place); none for a device or a pipe.
  std::optional<FileStamp> stamp() const;
  // Writes out what is buffered and closes. True when every write, the
  // flush and the close succeeded. Further calls return the same answer.
  bool close();
  bool failed() const { return failed_; }
  // The system's text for the first failure; empty while none happened.
  const std::string& failureReason() const { return failureReason_; }
  // The path the file was opened under (the final name for replace).
  const std::string& path() const { return path_; }

 private:
  struct Replacement;
  OutputFile(int fd, std::string path, Mode mode);
  void flushBuffer();
  // Writes size bytes at data, or fails; wrote() counts what was written
  // and, in a file flushed at the end, starts the disk writes of each MiB
  // as it is written (the flush then waits for less).
  void put(const char* data, size_t size);
  void wrote(uint64_t bytes);
  void fail(int error);
  bool copyByReading(ByteSource& source, uint64_t offset, uint64_t length);
  bool install();

  int fd_;
  std::string path_;
  Mode mode_;
  std::string buffer_;
  // Whether the file ends with a flush to disk (a replaced regular file,
  // an extended one): only then is it worth starting its disk writes as
  // it grows. A file of create() is never flushed, a device or a pipe
  // cannot be.
  bool flushedAtEnd_ = false;
  uint64_t unstarted_ = 0;  // bytes written since disk writes were last started
  bool failed_ = false;
  bool closed_ = false;
  std::string failureReason_;
  std::function<void(std::string_view)> watch_;
  std::unique_ptr<Replacement> replacement_;
};

// Whether OutputFile::replace would take path, found out without making
// anything: the user's own links followed, another user's refused, a
// directory refused, an existing file that this user may not write
// refused. When not, *reason (when given) says why, as replace says it.
bool canReplaceFile(const std::string& path, std::string* reason = nullptr);

// The permission bits of the file at path (a link followed), or
// kNewFileMode when it cannot be looked at.
unsigned permissionBitsOf(const std::string& path);

// Whether path is a symbolic link that belongs to another user than the
// one running (never followed where a file is replaced), and the reason
// a refusal of one gives.
bool isAnotherUsersLink(const std::string& path);
constexpr const char* kAnotherUsersLink = "A symbolic link of another user's: not followed";

bool fileExists(const std::string& path);
bool removeFile(const std::string& path);
// Renames from over to in one step, then flushes the directory entry to
// disk so that the rename survives a power cut. from first takes the
// permission bits of the file at to, less the umask's bits, and its group
// where allowed (from keeps its own bits when there is no file at to).
// A rename that fails is the open failure of to (Output), with the reason
// (none when only the directory's flush failed).
Status replaceFile(const std::string& from, const std::string& to);
// Puts the finished file at from in place at to, where nothing stands:
// from's bytes are flushed to disk, from is renamed to to, and the
// directory entry is flushed. A file that stands at to meanwhile is never
// replaced: that, like any failure, is the open failure of to (Output)
// with the system's reason, and leaves from where it is.
Status placeNewFile(const std::string& from, const std::string& to);

// Reads a whole (binary) file. A failure is the open failure of path
// (missing, unreadable, not a regular file, as openInputFile) or its read
// failure (opened, but a read failed), with the system's text.
Result<std::string> readWholeFile(const std::string& path);

// Writes bytes as one file replaced whole (OutputFile::replace, then
// commit): at every moment path holds the old content or the new one,
// whole. When any step fails path is untouched, and the failure is the
// open failure of path (it could not be made) or its write failure, with
// the reason.
Status writeFileAtomically(const std::string& path, std::string_view bytes, OutputFile::Mode mode,
                           unsigned newFileMode = kNewFileMode);

// What tells whether two paths name one file: device and inode where the
// file exists (links followed), otherwise the absolute path with the
// links, "." and ".." of its directory taken out.
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  std::string path;

  bool sameFileAs(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : path == other.path;
  }
};
FileIdentity fileIdentity(const std::string& path);

// The system's text for an error number (strerror).
std::string systemErrorText(int error);

}  // namespace kestrel

#endif
