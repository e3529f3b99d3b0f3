/*
 * Exercises the rows files on disk in a scratch directory: writing a new one, checking a kept one,
 * extending it and removing those no longer kept. Expected marks are computed from the whole
 * expected text and compared with what the writer reports.
 */
#include "kestrel/uploads_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/state_files.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

class UploadsRows : public InScratchDirectory {};

StreamChecksum checksumOf(std::string_view bytes) {
  StreamChecksum checksum;
  checksum.add(bytes);
  return checksum;
}

// Takes the text in one piece, while the writer adds it in blocks, so equal marks also show that
// the cuts between blocks do not matter.
RowsMark markOf(std::string_view bytes) { return {true, bytes.size(), checksumOf(bytes).value()}; }

// Writes rows into a new rows file and commits it.
RowsMark writeFresh(BulletinForm form, const std::vector<std::string>& rows) {
  Result<std::unique_ptr<RowsWriter>> writer = RowsWriter::fresh(form);
  EXPECT_TRUE(writer.isOk());
  for (const std::string& row : rows) (*writer)->add(row);
  EXPECT_TRUE((*writer)->commit().isOk());
  return (*writer)->mark();
}

TEST_F(UploadsRows, ANewFileHoldsTheRowsAsTheBulletinDoesUnderItsWaitingName) {
  // Longer than the writer's 65536-byte block, so add() writes it out at once with the row before
  // it, and only the last row waits for commit(). It has no line end, so "b" follows it directly
  // on disk.
  const std::string big(70000, 'r');
  {
    // Not committed: nothing is left.
    Result<std::unique_ptr<RowsWriter>> writer = RowsWriter::fresh(BulletinForm::kPlain);
    ASSERT_TRUE(writer.isOk());
    (*writer)->add("lost\n");
  }
  EXPECT_TRUE(namesIn(".").empty());
  const RowsMark mark = writeFresh(BulletinForm::kPlain, {"a\n", big, "b\n\n"});
  const std::string onDisk = "a\r\n" + big + "b\r\n\r\n";
  EXPECT_EQ(readFile(kPendingPlainRowsFile), onDisk);
  EXPECT_EQ(mark, markOf(onDisk));
  EXPECT_FALSE(std::filesystem::exists(kPlainRowsFile));
}

TEST_F(UploadsRows, AStoredFileIsTakenOnlyWhenItsValidPartHolds) {
  // The valid part is 14 bytes and the tail 21, so the file is longer than its mark and must still
  // be accepted.
  writeFile(kAnsiRowsFile, "row 1\r\nrow 2\r\nleft by a stopped run");
  const RowsMark mark = markOf("row 1\r\nrow 2\r\n");
  const std::optional<StoredRows> stored = openStoredRows(BulletinForm::kAnsi, mark);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->length, mark.length);
  RowsMark longer = mark;
  longer.length = 1000;
  RowsMark otherSum = mark;
  otherSum.checksum ^= 1;
  // The longer mark fails on size, 1000 against 35 bytes; the one with a flipped checksum bit
  // fails only after the 14 bytes are read.
  for (const RowsMark& wrong : {RowsMark{}, longer, otherSum})
    EXPECT_FALSE(openStoredRows(BulletinForm::kAnsi, wrong));
  EXPECT_FALSE(openStoredRows(BulletinForm::kPlain, mark)) << "no such file";
}

TEST_F(UploadsRows, AStoredFileIsWrittenOnAfterItsValidPart) {
  writeFile(kAnsiRowsFile, "row 1\r\nleft by a stopped run");
  const std::optional<StoredRows> stored = openStoredRows(BulletinForm::kAnsi, markOf("row 1\r\n"));
  ASSERT_TRUE(stored);
  Result<std::unique_ptr<RowsWriter>> writer = RowsWriter::extend(BulletinForm::kAnsi, *stored);
  ASSERT_TRUE(writer.isOk());
  (*writer)->add("row 2\n");
  ASSERT_TRUE((*writer)->commit().isOk());
  // The new row is 7 bytes and the old tail 21, so without the cut part of the tail would still
  // follow it.
  EXPECT_EQ(readFile(kAnsiRowsFile), "row 1\r\nrow 2\r\n");
  EXPECT_EQ((*writer)->mark(), markOf("row 1\r\nrow 2\r\n"));
}

TEST_F(UploadsRows, OnlyTheRowsFilesThatTheStateInPlaceKeepsStay) {
  for (const bool ansiKept : {true, false}) {
    writeFile(kAnsiRowsFile, "a");
    writeFile(kPlainRowsFile, "p");
    PassState state;
    // Length and checksum play no part here: removal looks at the kept flag alone. The plain
    // form's entry keeps its default, so its file goes in both rounds.
    state.rows[rowsIndex(BulletinForm::kAnsi)] = {ansiKept, 1, 2};
    writeFile(kPassStateFile, encodePassState(state));
    removeRowsNotKept();
    EXPECT_EQ(std::filesystem::exists(kAnsiRowsFile), ansiKept);
    EXPECT_FALSE(std::filesystem::exists(kPlainRowsFile));
  }
  // Written again because both rounds above removed it.
  writeFile(kPlainRowsFile, "p");
  writeFile(kPassStateFile, noPassState());
  removeRowsNotKept();
  EXPECT_FALSE(std::filesystem::exists(kPlainRowsFile));
}

}  // namespace
}  // namespace kestrel
