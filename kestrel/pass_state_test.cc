#include "kestrel/pass_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testing/test_support.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

// Rows of any bytes, one longer than a read buffer, one form empty.
std::vector<std::string> sampleRowBytes() {
  return {std::string("\x1b[0;1mrow\n\n", 11), "", "plain\r\n", std::string(70000, 'r'), "", ""};
}

std::vector<UploadRowPair> rowPairs(const std::vector<std::string>& bytes) {
  std::vector<UploadRowPair> rows;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) rows.push_back({bytes[i], bytes[i + 1]});
  return rows;
}

std::vector<std::string> storedRows(const std::string& bytes, const PassState& state) {
  StringSource source(bytes);
  std::vector<std::string> rows;
  EXPECT_TRUE(forEachStoredRow(source, state, [&](const UploadRowPair& row) {
    rows.emplace_back(row.ansi);
    rows.emplace_back(row.plain);
  }));
  return rows;
}

PassState sampleState() {
  PassState state;
  state.offset = 123456;
  state.headChecksum = 0x0123456789abcdefull;
  state.tailChecksum = 0xfedcba9876543210ull;
  state.settings = passSettings(true, true, false);
  state.periodStartDate = "01-04-93";
  state.counters.callers = 41;
  state.counters.filesDownloaded = -3;
  state.counters.phoneChanges = 2147483647;
  state.callers = {true, 7, 48, " 4 8"};
  // Any bytes of the log, line ends and zero bytes included.
  state.recordLine = std::string("   ANN BELL called at 10:00 on 01-05-93\r\n\0\x1a", 44);
  state.pending = PendingLine::kUpload;
  state.pendingOffset = 123400;
  state.pendingFileName = "GAME.ZIP";
  state.endedByCtrlZ = true;
  return state;
}

TEST(PassState, ReadsBackWhatItWrote) {
  const std::vector<std::string> rowBytes = sampleRowBytes();
  for (const auto& [state, rows] :
       {std::pair(sampleState(), rowBytes), std::pair(PassState{}, std::vector<std::string>())}) {
    const std::string bytes = encodePassState(state, rowPairs(rows));
    const std::optional<PassState> read = parsePassState(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(encodePassState(*read, rowPairs(rows)), bytes);
    EXPECT_EQ(storedRows(bytes, *read), rows);
    EXPECT_EQ(read->recordLine, state.recordLine);
    EXPECT_EQ(read->counters.phoneChanges, state.counters.phoneChanges);
    EXPECT_EQ(read->counters.filesDownloaded, state.counters.filesDownloaded);
    EXPECT_EQ(read->callers, state.callers);
    EXPECT_EQ(read->pending, state.pending);
    EXPECT_EQ(read->endedByCtrlZ, state.endedByCtrlZ);
  }
}

TEST(PassState, TheWriterWritesTheStateInAStream) {
  const TempDir dir;
  const std::vector<std::string> rowBytes = sampleRowBytes();
  const std::vector<UploadRowPair> rows = rowPairs(rowBytes);
  Result<std::unique_ptr<PassStateWriter>> writer = PassStateWriter::open(dir.file("state"));
  ASSERT_TRUE(writer.isOk());
  for (const UploadRowPair& row : rows) (*writer)->addRow(row);
  (*writer)->finish(sampleState());
  ASSERT_TRUE((*writer)->commit().isOk());
  EXPECT_EQ(readFile(dir.file("state")), encodePassState(sampleState(), rows));
}

TEST(PassState, AWriterNotCommittedLeavesNothing) {
  const TempDir dir;
  {
    Result<std::unique_ptr<PassStateWriter>> writer = PassStateWriter::open(dir.file("state"));
    ASSERT_TRUE(writer.isOk());
    (*writer)->addRow({"a", "b"});
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PassState, AnythingButAWholeStateOfThisVersionIsNone) {
  const std::string whole = encodePassState(sampleState(), rowPairs(sampleRowBytes()));
  std::string flipped = whole;
  flipped[whole.size() / 2] ^= 0x20;
  std::string otherVersion = whole;
  otherVersion[6] = '1';
  for (const std::string& damaged :
       {std::string(), noPassState(), whole.substr(0, whole.size() - 1), whole + "x", flipped,
        otherVersion, whole.substr(whole.find('\n') + 1)})
    EXPECT_FALSE(parsePassState(damaged)) << damaged.substr(0, 40);
}

}  // namespace
}  // namespace kestrel
