// A directory built whole beside the one it replaces, then put in its
// place in one step, so that a reader of that directory (a web server
// serving a site) finds the old one or the new one, never a mix or a
// half-written file.
//
// The build is the directory ".NAME.kes-build-XXXXXX" beside NAME (mode 0700
// while it is written). publish() gives it 0755 less the umask's bits,
// writes its files and names out to the disk (syncfs of its file system,
// so that a crash after the swap never leaves NAME with empty files),
// exchanges it with NAME by renameat2(RENAME_EXCHANGE) (a plain rename
// when there is no NAME yet), flushes the parent directory, and removes
// the old directory, which is then at the build's name. A SIGINT, SIGTERM or
// SIGHUP removes the build (common/fatal_signal.h); a build left by a
// kill that no handler sees is removed by the next run, before it makes
// its own.
#ifndef KESTREL_PLATFORM_DIRECTORY_BUILD_H_
#define KESTREL_PLATFORM_DIRECTORY_BUILD_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel {

// Where a file's bytes go, piece by piece, and what writes them there.
using ByteSink = std::function<void(std::string_view)>;
using FileBody = std::function<void(const ByteSink&)>;

// What marks a build beside the directory NAME: ".NAME" then this
// then six random letters or digits.
inline constexpr const char* kBuildInfix = ".kes-build-";

// The lock that one build of the directory at path at a time holds (the
// builds of two at once would remove or swap each other's): the file
// ".NAME.lock" beside NAME, where the builds go, outside the directory
// that is published and swapped away. Like every lock file of the suite
// it is never deleted.
std::string buildLockPathFor(const std::string& path);

class DirectoryBuild {
 public:
  // Starts the build for the directory at path (which need not exist).
  // nullptr when the build cannot be made; reason then says why.
  static std::unique_ptr<DirectoryBuild> begin(const std::string& path, std::string& reason);
  // The build is removed unless it was published.
  ~DirectoryBuild();
  DirectoryBuild(const DirectoryBuild&) = delete;
  DirectoryBuild& operator=(const DirectoryBuild&) = delete;

  // Writes the file name (no slash) of the build, mode 0644 less the
  // umask's bits, with what body gives its sink. A failure is remembered.
  void writeFile(const std::string& name, const FileBody& body);
  // Puts the build in place of the directory. False when a file could
  // not be written or a step failed; then the old directory is still in
  // place, and reason says why.
  bool publish(std::string& reason);

 private:
  DirectoryBuild(std::string path, std::string build);
  void fail(const std::string& reason);
  bool flushBuild();

  std::string path_;
  std::string build_;
  int buildFd_;  // the build directory, open while it lasts
  std::string failure_;
};

}  // namespace kestrel

#endif
