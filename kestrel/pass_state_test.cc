/*
 * Checks that a pass state comes back unchanged from its bytes and from a file, and that damaged
 * or foreign bytes give none. The tests share sampleState, whose values strain the format: a
 * negative counter, the largest int32_t, checksums that use the top bit and texts with blanks and
 * control bytes.
 */
#include "kestrel/pass_state.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_support.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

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
  // The blanks in the last text would split it into several words if it were not stored as
  // hexadecimal.
  state.callers = {true, 7, 48, " 4 8"};
  // Any bytes of the log, line ends and zero bytes included.
  state.recordLine = std::string("   ANN BELL called at 10:00 on 01-05-93\r\n\0\x1a", 44);
  state.pending = PendingLine::kUpload;
  state.pendingOffset = 123400;
  state.pendingFileName = "GAME.ZIP";
  state.endedByCtrlZ = true;
  state.rows = {RowsMark{true, 5000000000ull, 0x8000000000000001ull}, RowsMark{}};
  return state;
}

TEST(PassState, ReadsBackWhatItWrote) {
  // The default state covers the other end: empty texts, zeros and flags that are false.
  for (const PassState& state : {sampleState(), PassState{}}) {
    const std::string bytes = encodePassState(state);
    const std::optional<PassState> read = parsePassState(bytes);
    ASSERT_TRUE(read);
    // Comparing the bytes also covers the fields that have no check of their own below, such as
    // the offset and the settings.
    EXPECT_EQ(encodePassState(*read), bytes);
    EXPECT_EQ(read->recordLine, state.recordLine);
    EXPECT_EQ(read->counters.phoneChanges, state.counters.phoneChanges);
    EXPECT_EQ(read->counters.filesDownloaded, state.counters.filesDownloaded);
    EXPECT_EQ(read->callers, state.callers);
    EXPECT_EQ(read->pending, state.pending);
    EXPECT_EQ(read->endedByCtrlZ, state.endedByCtrlZ);
    EXPECT_EQ(read->rows, state.rows);
  }
}

TEST(PassState, IsReadFromItsFile) {
  const TempDir dir;
  writeFile(dir.file("state"), encodePassState(sampleState()));
  const std::optional<PassState> read = readStoredPassState(dir.file("state"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->rows, sampleState().rows);
  EXPECT_FALSE(readStoredPassState(dir.file("missing")));
}

TEST(PassState, AnythingButAWholeStateOfThisVersionIsNone) {
  const std::string whole = encodePassState(sampleState());
  std::string flipped = whole;
  // Size and version line stay as they were, so it is the checksum that must refuse this one.
  flipped[whole.size() / 2] ^= 0x20;
  std::string otherVersion = whole;
  // Index 6 is the digit that ends "KESPAS3".
  otherVersion[6] = '2';
  for (const std::string& damaged :
       {std::string(), noPassState(), whole.substr(0, whole.size() - 1), whole + "x", flipped,
        otherVersion, whole.substr(whole.find('\n') + 1)})
    EXPECT_FALSE(parsePassState(damaged)) << damaged.substr(0, 40);
}

}  // namespace
}  // namespace kestrel
