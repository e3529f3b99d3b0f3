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

// A kept file written on in place: what follows its kept length goes; a
// file shorter than that, a FIFO and another user's link are refused.
TEST(Files, AFileIsExtendedAfterItsKeptLength) {
  TempDir dir;
  testing::writeFile(dir.file("rows"), "kept|left over");
  {
    auto extended = OutputFile::extend(dir.file("rows"), 5);
    ASSERT_TRUE(extended.isOk());
    (*extended)->write("new");
    EXPECT_TRUE((*extended)->sync());
    EXPECT_TRUE((*extended)->close());
  }
  EXPECT_EQ(testing::readFile(dir.file("rows")), "kept|new");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  for (const auto& [path, length] :
       {std::pair(dir.file("rows"), uint64_t{9}), std::pair(dir.file("missing"), uint64_t{0}),
        std::pair(dir.file("fifo"), uint64_t{0})}) {
    EXPECT_TRUE(OutputFile::extend(path, length).status().is(Status::Kind::kOpenFailure)) << path;
  }
  EXPECT_EQ(testing::readFile(dir.file("rows")), "kept|new");
}

// A part of a file copied into another, in text mode too: its bytes as
// they are, between what was written before and after; a source that
// ends first fails the copy.
TEST(Files, CopiesAPartOfAFileAsItIs) {
  TempDir dir;
  std::string rows;
  for (int i = 0; i < 100000; ++i) rows += "row\n" + std::to_string(i);
  testing::writeFile(dir.file("rows"), rows);
  auto source = openInputFile(dir.file("rows"));
  ASSERT_TRUE(source.isOk());
  for (ByteSource* from : {source->get(), static_cast<ByteSource*>(nullptr)}) {
    StringSource inMemory(rows);
    if (from == nullptr) from = &inMemory;
    auto out = OutputFile::replace(dir.file("out"), OutputFile::Mode::kText);
    ASSERT_TRUE(out.isOk());
    (*out)->write("head\n");
    EXPECT_TRUE((*out)->copyFrom(*from, 4, rows.size() - 4));
    (*out)->write("foot\n");
    ASSERT_TRUE((*out)->commit());
    EXPECT_EQ(testing::readFile(dir.file("out")), "head\r\n" + rows.substr(4) + "foot\r\n");
  }
  // Where the system cannot copy (a device), the bytes are read and written.
  auto device = OutputFile::replace("/dev/null", OutputFile::Mode::kBinary);
  ASSERT_TRUE(device.isOk());
  EXPECT_TRUE((*device)->copyFrom(**source, 0, rows.size()));
  EXPECT_TRUE((*device)->commit());
  auto out = OutputFile::replace(dir.file("short"), OutputFile::Mode::kBinary);
  ASSERT_TRUE(out.isOk());
  EXPECT_FALSE((*out)->copyFrom(**source, 10, rows.size()));
  EXPECT_TRUE((*out)->failed());
}

// What a watcher is handed is what the file holds, line ends and copied
// bytes included; the stamp taken before the rename is the one in place.
TEST(Files, AWatcherSeesTheBytesAsWrittenAndTheStampOutlivesTheRename) {
  TempDir dir;
  testing::writeFile(dir.file("rows"), "0123456789");
  auto source = openInputFile(dir.file("rows"));
  ASSERT_TRUE(source.isOk());
  auto out = OutputFile::replace(dir.file("out"), OutputFile::Mode::kText);
  ASSERT_TRUE(out.isOk());
  std::string watched;
  (*out)->watchWrites([&watched](std::string_view bytes) { watched += bytes; });
  (*out)->write("head\n");
  EXPECT_TRUE((*out)->copyFrom(**source, 2, 5));
  (*out)->write(std::string(100000, 'x') + "\nfoot\n");
  ASSERT_TRUE((*out)->sync());
  const std::optional<FileStamp> stamp = (*out)->stamp();
  ASSERT_TRUE((*out)->commit());
  EXPECT_EQ(watched, testing::readFile(dir.file("out")));
  EXPECT_EQ(watched.substr(0, 11), "head\r\n23456");
  ASSERT_TRUE(stamp);
  EXPECT_EQ(fileStampAt(dir.file("out")), stamp);
  EXPECT_EQ(stamp->size, watched.size());
  EXPECT_EQ(fileStampAt(dir.file("missing")), std::nullopt);
  EXPECT_EQ(fileStampAt(dir.path()), std::nullopt) << "a directory";
}

}  // namespace
}  // namespace kestrel
