// Tests of the selection of the ten most recent callers and of their
// 12-hour clock.
#include "kesrecnt/recent_callers.h"

#include <gtest/gtest.h>

#include "testing/host_user_fixture.h"

namespace kestrel {
namespace {

using testing::hostUserRecord;

// Offers one user per last call, named after its place in the list.
RecentCallers offerAll(const std::vector<std::string>& lastCalls) {
  RecentCallers callers;
  for (size_t i = 0; i < lastCalls.size(); ++i) {
    // The record is built from a bare pointer, so these bytes need a name that lives through
    // offer. After that they may go, because offer copies the strings it keeps.
    const std::string bytes =
        hostUserRecord({"user " + std::to_string(i), "", lastCalls[i], "555", ""});
    callers.offer(HostUserRecord(bytes.data()));
  }
  return callers;
}

// Lists all ten slots from the top down, placeholders included, so that a comparison also catches
// a caller in a slot that should be empty.
std::vector<std::string> slotNames(const RecentCallers& callers) {
  std::vector<std::string> names;
  for (size_t i = 0; i < RecentCallers::kSlots; ++i) names.push_back(callers.slot(i).userName);
  return names;
}

// Fills the expected names up to ten: three names are followed by seven times the placeholder's.
std::vector<std::string> withPlaceholders(std::vector<std::string> names) {
  names.resize(RecentCallers::kSlots, "NoOne Yet");
  return names;
}

// Each list is offered in file order and all ten slots are compared. In the last case "06-15-93 1"
// reads as hour 1, minute 0 and so ties with "01:00"; the one offered first stays ahead. The
// all-zero call equals the placeholders' key, and since a record must be later than the tenth slot
// to enter, it is turned away.
TEST(RecentCallers, KeepsTheMostRecentFirst) {
  static const struct {
    const char* what;
    std::vector<std::string> lastCalls;
    std::vector<std::string> order;
  } cases[] = {
      {"three users",
       {"12-20-93 09:30", "12-21-93 13:05", "11-30-93 23:59"},
       {"user 1", "user 0", "user 2"}},
      {"equal last calls keep file order",
       {"05-05-93 10:10", "05-05-93 10:10", "05-05-93 10:10"},
       {"user 0", "user 1", "user 2"}},
      {"year before month before day",
       {"12-31-92 23:59", "01-01-93 00:00", "02-01-93 00:00", "02-02-93 00:00", "02-02-93 01:00",
        "02-02-93 01:01"},
       {"user 5", "user 4", "user 3", "user 2", "user 1", "user 0"}},
      {"the earliest possible call never enters", {"00-00-00 00:00", "01-01-93 08:00"}, {"user 1"}},
      {"a cut pair reads what it has, a missing one 0",
       {"06-15-93 1", "06-15-93 01:00", "06-15-93 00:01", "06-15-93"},
       {"user 0", "user 1", "user 2", "user 3"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(slotNames(offerAll(c.lastCalls)), withPlaceholders(c.order)) << c.what;
  }
}

// A year gets its century only when the month is 1 to 12. "00-05-26" and "13-05-26" therefore both
// keep year 26 and are ranked by month, 13 above 0, while "01-01-80" becomes 1980 and goes above
// both.
TEST(RecentCallers, RanksTwoDigitYearsByCentury) {
  static const struct {
    const char* what;
    std::vector<std::string> lastCalls;
    std::vector<std::string> order;
  } cases[] = {
      {"last night in 26 above 98", {"12-31-98 23:59", "01-02-26 08:00"}, {"user 1", "user 0"}},
      {"00 follows 99", {"12-31-99 23:59", "01-01-00 00:01"}, {"user 1", "user 0"}},
      {"79 is the last year of the new century, 80 the first of the old",
       {"01-01-79 00:00", "12-31-80 23:59", "06-01-81 12:00"},
       {"user 0", "user 2", "user 1"}},
      {"a month outside 1 to 12 keeps its year as read",
       {"00-05-26 08:00", "13-05-26 08:00", "01-01-80 00:00"},
       {"user 2", "user 1", "user 0"}},
      {"a bad month's 99 stays below a real 80",
       {"13-01-99 00:00", "01-01-80 00:00"},
       {"user 1", "user 0"}},
      {"the empty slot and a user who never called still never enter",
       {"00-00-00 00:00", "", "01-01-80 00:00"},
       {"user 2"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(slotNames(offerAll(c.lastCalls)), withPlaceholders(c.order)) << c.what;
  }
}

// The century lives in the key alone; the slot keeps the text of the record. The odd keys follow
// from reading two characters at a time: "01-01--5" has the year pair "-5", which is outside 0 to
// 99 and stays as read, and "12-21-9" has the lone 9, which becomes 2009.
TEST(RecentCallers, TheCenturyChangesTheRankingNotTheText) {
  RecentCallers callers = offerAll({"12-31-98 23:59", "01-02-26 08:00"});
  EXPECT_EQ(callers.slot(0).lastCall, "01-02-26 08:00");
  EXPECT_EQ(callers.slot(1).lastCall, "12-31-98 23:59");
  static const struct {
    const char* lastCall;
    LastCallKey key;
  } cases[] = {
      {"12-31-98 23:59", {1998, 12, 31, 23, 59}}, {"01-02-26 08:00", {2026, 1, 2, 8, 0}},
      {"06-15-00 10:00", {2000, 6, 15, 10, 0}},   {"00-00-00 00:00", {0, 0, 0, 0, 0}},
      {"13-01-26 08:00", {26, 13, 1, 8, 0}},      {"01-01--5 00:00", {-5, 1, 1, 0, 0}},
      {"12-21-9", {2009, 12, 21, 0, 0}},          {"", {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(lastCallKey(c.lastCall), c.key) << c.lastCall;
}

// Days 11 to 24 arrive in rising order, so each enters at the top and, once ten are held, pushes
// the oldest out. After day 24 the table holds users 4 to 13; the call of day 30 then drops user
// 4.
TEST(RecentCallers, DropsAllButTheTenMostRecent) {
  std::vector<std::string> lastCalls;
  for (int day = 1; day <= 14; ++day)
    lastCalls.push_back("03-" + std::to_string(day + 10) + "-93 12:00");
  // A late one after the table is full still goes to the top.
  lastCalls.push_back("03-30-93 12:00");
  const std::vector<std::string> expected = {"user 14", "user 13", "user 12", "user 11", "user 10",
                                             "user 9",  "user 8",  "user 7",  "user 6",  "user 5"};
  EXPECT_EQ(slotNames(offerAll(lastCalls)), expected);
}

// The record's fifth value, "12-01-93", has no place in a slot. The second slot is checked as
// well, since making room moves placeholders down and must leave their texts whole.
TEST(RecentCallers, CopiesTheFourStringsOfTheRecord) {
  RecentCallers callers;
  const std::string bytes =
      hostUserRecord({"Ann Able", "Boston, MA", "12-21-93 13:05", "555-111-2222", "12-01-93"});
  callers.offer(HostUserRecord(bytes.data()));
  EXPECT_EQ(callers.slot(0).userName, "Ann Able");
  EXPECT_EQ(callers.slot(0).callingFrom, "Boston, MA");
  EXPECT_EQ(callers.slot(0).lastCall, "12-21-93 13:05");
  EXPECT_EQ(callers.slot(0).phoneNumber, "555-111-2222");
  EXPECT_EQ(callers.slot(1).callingFrom, "NoMan's Land");
  EXPECT_EQ(callers.slot(1).lastCall, "00-00-00 00:00");
  EXPECT_EQ(callers.slot(1).phoneNumber, "000-000-0000");
}

// The hour is rewritten by plain arithmetic without a range check, so 99 becomes 87. "12-21-93 0"
// counts as hour 0 but stays as it is, because the text ends before the hour's second character;
// the day half is set even then.
TEST(RecentCallers, TurnsHoursToTheTwelveHourClock) {
  static const struct {
    const char* lastCall;
    const char* shown;
    const char* dayHalf;
  } cases[] = {
      {"12-21-93 13:05", "12-21-93 01:05", "pm"}, {"12-21-93 23:59", "12-21-93 11:59", "pm"},
      {"12-21-93 22:00", "12-21-93 10:00", "pm"}, {"12-21-93 12:30", "12-21-93 12:30", "pm"},
      {"12-21-93 00:15", "12-21-93 12:15", "am"}, {"12-21-93 09:30", "12-21-93 09:30", "am"},
      {"12-21-93 11:00", "12-21-93 11:00", "am"}, {"12-21-93 -5:00", "12-21-93 -5:00", "am"},
      {"12-21-93 99:00", "12-21-93 87:00", "pm"}, {"12-21-93 1", "12-21-93 1", "am"},
      {"12-21-93 0", "12-21-93 0", "am"},         {"12-21-93", "12-21-93", "am"},
  };
  for (const auto& c : cases) {
    RecentCallers callers = offerAll({c.lastCall});
    callers.toTwelveHourClock();
    EXPECT_EQ(callers.slot(0).lastCall, c.shown) << c.lastCall;
    EXPECT_EQ(callers.slot(0).dayHalf, c.dayHalf) << c.lastCall;
    // One caller was offered, so the tenth slot is still the placeholder, and its hour 00 turns
    // into 12 like any other midnight.
    EXPECT_EQ(callers.slot(9).lastCall, "00-00-00 12:00");
    EXPECT_EQ(callers.slot(9).dayHalf, "am");
  }
}

}  // namespace
}  // namespace kestrel
