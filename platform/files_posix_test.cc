#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TempDir;

// Only a regular file is an input: a FIFO (which would block), a device
// that never ends, a directory all fail to open at once.
TEST(Files, OnlyARegularFileIsAnInput) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  for (const std::string& path : {dir.file("fifo"), std::string("/dev/zero"), dir.path()}) {
    EXPECT_TRUE(openInputFile(path).status().is(Status::Kind::kOpenFailure)) << path;
    EXPECT_TRUE(readWholeFile(path).status().is(Status::Kind::kOpenFailure)) << path;
  }
  testing::writeFile(dir.file("plain"), "abc");
  auto opened = openInputFile(dir.file("plain"));
  ASSERT_TRUE(opened.isOk());
  std::unique_ptr<ByteSource>& source = *opened;
  EXPECT_EQ(source->size(), 3u);
  char at[2];
  EXPECT_EQ(source->readAt(1, at, 2), 2u);
  EXPECT_EQ(std::string(at, 2), "bc");
  EXPECT_EQ(source->readAt(3, at, 2), 0u);
  EXPECT_FALSE(source->failed());
}

}  // namespace
}  // namespace kestrel
