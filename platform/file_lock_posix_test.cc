/*
 * Tries FileLock::inherited with the descriptor of a held lock and with descriptor texts it has to
 * refuse, all within one process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file_lock.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TempDir;

constexpr const char* kVariable = "KESTREL_TEST_LOCK_FD";

struct VariableScope {
  explicit VariableScope(const std::string& value) { ::setenv(kVariable, value.c_str(), 1); }
  ~VariableScope() { ::unsetenv(kVariable); }
};

TEST(InheritedLock, OnlyADescriptorThatSharesTheLockOnThatFileIsTaken) {
  TempDir dir;
  const std::string path = dir.file("kestrel.lck");
  const std::string other = dir.file("other.lck");
  auto held = FileLock::acquire(path);
  ASSERT_NE(held, nullptr);
  auto otherHeld = FileLock::acquire(other);
  ASSERT_NE(otherHeld, nullptr);

  EXPECT_EQ(FileLock::inherited(kVariable, path), nullptr) << "variable not set";
  held->passToChildren(kVariable);
  // flock succeeds again on the descriptor that already holds the lock. The FileLock returned owns
  // a duplicate, so its end leaves held locked.
  EXPECT_NE(FileLock::inherited(kVariable, path), nullptr) << "the starter's own lock";
  EXPECT_EQ(FileLock::inherited(kVariable, other), nullptr) << "a lock on another file";

  // A descriptor of the same file that does not share the lock: another
  // process's lock, in effect.
  const int separate = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(separate, 0);
  // separate comes from its own open, so its flock meets the lock of held even in the same
  // process; "x" is no number and -1 is below the accepted range.
  for (const std::string& value :
       {std::to_string(separate), std::string("x"), std::string("-1"), std::string("99999")}) {
    const VariableScope scope(value);
    EXPECT_EQ(FileLock::inherited(kVariable, path), nullptr) << value;
  }
  ::close(separate);
}

}  // namespace
}  // namespace kestrel
