/*
 * Checks OutputFile and the whole-file helpers by outcome: bytes are read back after closing or
 * replacing, and failures are looked for in return values and statuses.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::readFile;
using testing::TempDir;

TEST(OutputFile, TextModeWritesEveryLineEndAsCrLf) {
  TempDir dir;
  auto text = OutputFile::create(dir.file("t"), OutputFile::Mode::kText);
  ASSERT_NE(text, nullptr);
  text->write("a\nb");
  text->write("\n\nc\r");
  // Longer than the 65536-byte buffer, so this write flushes before close.
  text->write(std::string(100000, 'x') + "\n");
  EXPECT_TRUE(text->close());
  EXPECT_EQ(readFile(dir.file("t")), "a\r\nb\r\n\r\nc\r" + std::string(100000, 'x') + "\r\n");

  auto binary = OutputFile::create(dir.file("b"), OutputFile::Mode::kBinary);
  // The explicit length 4 keeps the zero byte and the b after it; a plain literal would end at the
  // zero.
  binary->write(std::string("a\n\0b", 4));
  EXPECT_TRUE(binary->close());
  EXPECT_EQ(readFile(dir.file("b")), std::string("a\n\0b", 4));
}

TEST(OutputFile, ReportsAWriteThatFails) {
  auto full = OutputFile::create("/dev/full", OutputFile::Mode::kText);
  ASSERT_NE(full, nullptr);
  // Six bytes with the CR stay buffered, so the device's error first shows when close flushes
  // them.
  full->write("line\n");
  EXPECT_FALSE(full->close());
  EXPECT_TRUE(full->failed());
  EXPECT_EQ(OutputFile::create("", OutputFile::Mode::kText), nullptr);
}

TEST(Files, ReplacesAFileAtomicallyAndRefusesDirectoriesAsInput) {
  TempDir dir;
  testing::writeFile(dir.file("old"), "old");
  EXPECT_TRUE(writeFileAtomically(dir.file("old"), "new\n", OutputFile::Mode::kText).isOk());
  EXPECT_EQ(readFile(dir.file("old")), "new\r\n");
  EXPECT_FALSE(fileExists(dir.file("old.partial")));
  // A directory can be opened read-only; the file type check after the open refuses it.
  EXPECT_EQ(openInputFile(dir.path()).status().direction(), Direction::kInput);
  EXPECT_EQ(openInputFile(dir.file("missing")).status().path(), dir.file("missing"));
  EXPECT_FALSE(openInputFile(dir.file("missing")).isOk());
}

}  // namespace
}  // namespace kestrel
