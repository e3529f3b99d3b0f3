// Filesystems that an end-to-end test mounts for itself: a small tmpfs that
// fills up, a read-only view of a directory, or one whose reads of a file
// fail with EIO. They live in a mount namespace of the test process's own
// (what it starts sees them too), so nothing outside the test ever does,
// and they go at the end of the test.
#ifndef KESTREL_TESTING_TEST_MOUNTS_H_
#define KESTREL_TESTING_TEST_MOUNTS_H_

#include <string>

namespace kestrel::testing {

class TestMount {
 public:
  // A tmpfs of at most bytes (whole pages of 4096) at directory.
  static TestMount smallFilesystem(const std::string& directory, size_t bytes);
  // directory itself, bound over itself read-only: not even root writes.
  static TestMount readOnly(const std::string& directory);
  // source shown read-only at directory by the test file system eiofs
  // (FUSE): reads of the file failingFile give its bytes before offset,
  // then fail with EIO. Not mounted where eiofs was not built (no
  // libfuse3) or /dev/fuse is missing.
  static TestMount failingReads(const std::string& source, const std::string& failingFile,
                                long offset, const std::string& directory);

  ~TestMount();
  TestMount(TestMount&& other) noexcept;
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;
  TestMount& operator=(TestMount&&) = delete;

  // False when the system did not allow the mount: error says why, and
  // the test is skipped.
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

 private:
  TestMount() = default;
  std::string directory_;
  bool mounted_ = false;
  std::string error_;
  int server_ = -1;  // the file system's process, for failingReads
};

}  // namespace kestrel::testing

#endif
