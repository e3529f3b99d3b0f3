// The history read by a user who may not write it: another user of the
// board's group, in the board's directory that the group may write (as a
// board shared with the host's group is set up). Such a reader reads
// nothing rather than leave the file's -wal and -shm files behind as its
// own, which the board's user could not write: its runs would record
// nothing from then on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "history/history_database.h"
#include "history/record_run.h"
#include "history/test_run_record.h"
#include "platform/files.h"
#include "testing/board_user.h"
#include "testing/child_process.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using Kind = HistoryStatus::Kind;
using testing::kBoardUser;
using testing::smallRunRecord;
using testing::TempDir;

// The board's own user; the reader is kBoardUser, whose group the board's
// directory and history have.
constexpr long kOwner = 4322;

// body's exit code, run as user in a child.
int runAs(long user, std::function<int()> body) {
  testing::ChildOptions options;
  options.body = std::move(body);
  options.user = user;
  return testing::runChild(options).exitCode;
}

TEST(HistoryReaders, OneWhoMayNotWriteItLeavesNoFilesThatStopTheBoardsRuns) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  {
    HistoryDatabase history;
    ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
    ASSERT_TRUE(recordRun(history, smallRunRecord("a")).isOk());
  }
  ASSERT_FALSE(fileExists(path + "-shm"));
  const auto owner = static_cast<uid_t>(kOwner);
  const auto group = static_cast<gid_t>(kBoardUser);
  if (::chown(dir.path().c_str(), owner, group) != 0 || ::chown(path.c_str(), owner, group) != 0)
    GTEST_SKIP() << "the test cannot give the files to uid " << kOwner;
  ::chmod(dir.path().c_str(), 02775);
  ::chmod(path.c_str(), 0644);
  for (const HistoryDatabase::Use use :
       {HistoryDatabase::Use::kRead, HistoryDatabase::Use::kInspect}) {
    const int read = runAs(kBoardUser, [&] {
      HistoryDatabase history;
      const HistoryStatus status = history.open(path, use);
      return status.kind() == Kind::kNotUsable &&
                     status.reason().find("read it as the board's user") != std::string::npos
                 ? 0
                 : 1;
    });
    if (read == testing::kUserSwitchRefused) GTEST_SKIP() << "the system refused to switch users";
    EXPECT_EQ(read, 0) << "the reader read a history it would leave files beside";
    EXPECT_FALSE(fileExists(path + "-shm"));
    EXPECT_FALSE(fileExists(path + "-wal"));
  }
  // The board's next run records, and the owner reads it.
  EXPECT_EQ(runAs(kOwner,
                  [&] {
                    HistoryDatabase history;
                    if (!history.open(path, HistoryDatabase::Use::kRecord).isOk()) return 1;
                    return recordRun(history, smallRunRecord("b")).isOk() ? 0 : 2;
                  }),
            0);
  EXPECT_EQ(runAs(kOwner,
                  [&] {
                    HistoryDatabase history;
                    return history.open(path, HistoryDatabase::Use::kRead).isOk() ? 0 : 1;
                  }),
            0);
}

}  // namespace
}  // namespace kestrel
