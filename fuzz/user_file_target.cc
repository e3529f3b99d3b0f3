// The user file as kesrecnt and kesfresh read it: every record offered to
// the last ten callers and to the new users of a month.
#include <algorithm>
#include <string>

#include "bulletins/caller_text.h"
#include "bulletins/new_users_text.h"
#include "common/byte_source.h"
#include "common/cp437.h"
#include "common/decimal.h"
#include "common/host_user_record.h"
#include "common/user_file_scan.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_targets.h"
#include "kesfresh/new_user_selection.h"
#include "kesrecnt/last_callers_log.h"
#include "kesrecnt/recent_callers.h"

namespace kestrel::fuzz {
namespace {

// The pair at position as the plain conversion reads it.
int32_t slowPair(std::string_view text, size_t position) {
  if (position - 1 >= text.size()) return 0;
  return decimalValue(text.substr(position - 1, 2));
}

void checkField(std::string_view field, size_t limit, Findings& findings) {
  findings.check(field.size() <= limit, "a field longer than its limit");
  findings.check(field.find('\0') == std::string_view::npos, "a zero byte in a field");
}

void checkRecord(const HostUserRecord& record, Findings& findings) {
  checkField(record.userName(), kUserNameLimit, findings);
  checkField(record.callingFrom(), kCallingFromLimit, findings);
  checkField(record.lastCall(), kLastCallLimit, findings);
  checkField(record.phoneNumber(), kPhoneNumberLimit, findings);
  checkField(record.firstCall(), kFirstCallLimit, findings);
  for (const std::string_view date : {record.lastCall(), record.firstCall()}) {
    for (size_t position : {1, 4, 7, 10, 13}) {
      findings.check(datePairValue(date, position) == slowPair(date, position),
                     "datePairValue differs from the plain conversion on " + visible(date));
    }
  }
}

// The month and year of the first record's first call, so that the
// fuzzer can steer records into the selection.
CalendarDate todayFor(std::string_view input) {
  CalendarDate today{1993, 5, 17};
  if (input.size() < kHostUserRecordSize) return today;
  const std::string_view firstCall = HostUserRecord(input.data()).firstCall();
  today.month = std::clamp(slowPair(firstCall, 1), 1, 12);
  today.year = 1900 + std::clamp(slowPair(firstCall, 7), 0, 99);
  return today;
}

void checkNewUserRow(const HostUserRecord& record, std::string& row, Findings& findings) {
  makeNewUserRow(BulletinForm::kPlain, record.userName(), record.callingFrom(), record.firstCall(),
                 row);
  // The bulletin shows the user file's control bytes as blanks.
  const std::string name = neutralised(record.userName());
  const std::string place = neutralised(record.callingFrom());
  const std::string want = "  " + name + std::string(33 - name.size(), '.') + place +
                           std::string(33 - place.size(), '.') + neutralised(record.firstCall()) +
                           "\n";
  findings.expectEqual("new user row", row, want);
}

void checkTable(const RecentCallers& callers, Findings& findings) {
  for (size_t i = 1; i < RecentCallers::kSlots; ++i) {
    findings.check(
        lastCallKey(callers.slot(i - 1).lastCall) >= lastCallKey(callers.slot(i).lastCall),
        "the last callers are out of order at slot " + std::to_string(i));
  }
}

}  // namespace

std::string fuzzUserFile(std::string_view input) {
  Findings findings;
  StringSource source{std::string(input)};
  HostUserReader reader(source);
  HostUserRecord record;
  RecentCallers callers;
  const NewUserSelection selection(todayFor(input));
  std::string row;
  int32_t users = 0;
  while (reader.next(record)) {
    ++users;
    checkRecord(record, findings);
    callers.offer(record);
    const bool isNew = selection.isNewUser(record.firstCall());
    if (isNew) checkNewUserRow(record, row, findings);
  }
  const size_t wantUsers = (input.size() + kHostUserRecordSize - 1) / kHostUserRecordSize;
  findings.check(static_cast<size_t>(users) == wantUsers, "wrong number of records");
  checkTable(callers, findings);
  callers.toTwelveHourClock();
  for (size_t i = 0; i < RecentCallers::kSlots; ++i) {
    const std::string& half = callers.slot(i).dayHalf;
    findings.check(half == "am" || half == "pm", "no day half");
  }
  const std::string log = lastCallersLog(users, callers);
  findings.check(
      log.rfind("\n\n\n\n\nTotal Users Processed = " + std::to_string(users) + "\n\n", 0) == 0,
      "log starts wrong");
  callers.cutNames(kLastCallersNameWidth);
  const std::string title = lastCallersTitle("Fuzzed Board BBS");
  const std::string plain =
      lastCallersBulletinText(BulletinForm::kPlain, title, bulletinRows(callers));
  findings.check(plain.rfind("\x02\n", 0) == 0 && plain.ends_with(cp437("╛\x10")),
                 "plain bulletin: " + visible(plain));
  findings.check(lastCallersBulletinText(BulletinForm::kAnsi, title, bulletinRows(callers))
                     .ends_with("\x1b[40m\x1b[43m\x1b[0m\x10"),
                 "ANSI bulletin does not end as its form does");
  return findings.text();
}

}  // namespace kestrel::fuzz
