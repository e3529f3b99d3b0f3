// The user file as kesrecnt and kesfresh read it: every record offered to
// the last ten callers and to the new users of a month.
#include <algorithm>
#include <array>
#include <string>

#include "board/host_user_record.h"
#include "board/user_file_scan.h"
#include "bulletins/caller_text.h"
#include "bulletins/new_users_text.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_targets.h"
#include "kesfresh/new_user_selection.h"
#include "kesrecnt/last_callers_log.h"
#include "kesrecnt/recent_callers.h"
#include "platform/byte_source.h"
#include "text/decimal.h"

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

// The control bytes of text (and 0x7F), in order.
std::string controlBytes(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) out += c;
  }
  return out;
}

// Whatever the user file holds, each form of the last callers bulletin
// holds exactly the control bytes of a bulletin of placeholders: every
// one comes from the form's own lines, none from a user's fields.
void checkLastCallers(const std::array<LastCaller, kLastCallersRows>& rows, Findings& findings) {
  std::array<LastCaller, kLastCallersRows> placeholders;
  placeholders.fill({"NoOne Yet", "NoMan's Land", "00-00-00 12:00", "am"});
  const std::string title = lastCallersTitle("Fuzzed Board BBS");
  for (BulletinForm form : {BulletinForm::kAnsi, BulletinForm::kPlain}) {
    const std::string text = lastCallersBulletinText(form, title, rows);
    findings.check(
        controlBytes(text) == controlBytes(lastCallersBulletinText(form, title, placeholders)),
        "control bytes from the user file in the bulletin: " + visible(text));
  }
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
  checkLastCallers(bulletinRows(callers), findings);
  return findings.text();
}

}  // namespace kestrel::fuzz
