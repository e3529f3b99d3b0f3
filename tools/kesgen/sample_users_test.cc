// The sample board's user file is generated, not kept by hand: the file in
// examples/ must be exactly what the record writer gives for its users.
#include "tools/kesgen/sample_users.h"

#include <gtest/gtest.h>

#include "board/host_user_record.h"
#include "testing/test_support.h"

namespace kestrel::bench {
namespace {

using kestrel::testing::readFile;
using kestrel::testing::TempDir;

const std::string kCommittedFile = KESTREL_SOURCE_DIR "/examples/SFUSERS.DAT";

TEST(SampleUsers, CommittedUserFileIsWhatTheWriterGives) {
  // On a difference: run `kesgen --sample-users examples/SFUSERS.DAT`.
  EXPECT_EQ(readFile(kCommittedFile), sampleUserFile());
}

TEST(SampleUsers, WritesTheFileAndReportsAPathThatCannotBeWritten) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(writeSampleUserFile(dir.file("SFUSERS.DAT"), error)) << error;
  EXPECT_EQ(readFile(dir.file("SFUSERS.DAT")), sampleUserFile());
  EXPECT_FALSE(writeSampleUserFile(dir.file("no/such/dir/SFUSERS.DAT"), error));
  EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
}

TEST(SampleUsers, ReadBackGivesTheUsersInOrder) {
  const std::string file = sampleUserFile();
  ASSERT_EQ(file.size(), 12 * kHostUserRecordSize);
  const HostUserRecord first(file.data());
  EXPECT_EQ(first.userName(), "SYSOP");
  EXPECT_EQ(first.callingFrom(), "HARBOUR LIGHT, ME");
  EXPECT_EQ(first.lastCall(), "01-04-93 08:02");
  EXPECT_EQ(first.phoneNumber(), "207-555-0100");
  EXPECT_EQ(first.firstCall(), "03-12-91");
  const HostUserRecord last(file.data() + 11 * kHostUserRecordSize);
  EXPECT_EQ(last.userName(), "SAM WEBSTER");
  EXPECT_EQ(last.firstCall(), "10-05-92");
}

}  // namespace
}  // namespace kestrel::bench
