/*
 * Checks the date handling and the event bookkeeping that run records rest on. Log dates go
 * through isoDateOf, a scripted run goes through RunRecordBuilder into the record it was given,
 * and the options for a day, week, month or year go through the range parsers. Input that is no
 * valid date or period must come back as an empty result, not as a nearby date.
 */
#include "history/run_record.h"

#include <gtest/gtest.h>

#include "history/history_reader.h"
#include "history/run_record_builder.h"

namespace kestrel {
namespace {

TEST(IsoDateOf, TakesLogDatesWithTheirCentury) {
  // The years 79 and 80 pin the turn of the century: 79 reads as 2079, 80 as 1980. February 29 is
  // taken in 96 and 00 but not in 93, and a missing digit or a trailing space makes the text no
  // date.
  static const struct {
    const char* log;
    const char* iso;  // nullptr: no date
  } cases[] = {
      {"01-05-93", "1993-01-05"},
      {"12-31-99", "1999-12-31"},
      {"01-01-00", "2000-01-01"},
      {"06-15-79", "2079-06-15"},
      {"06-15-80", "1980-06-15"},
      {"02-29-96", "1996-02-29"},
      {"02-29-00", "2000-02-29"},
      {"02-29-93", nullptr},
      {"13-01-93", nullptr},
      {"00-10-93", nullptr},
      {"01-32-93", nullptr},
      {"04-31-93", nullptr},
      {"1-05-93", nullptr},
      {"01/05/93", nullptr},
      {"01-05-9", nullptr},
      {"01-05-93 ", nullptr},
      {"", nullptr},
      {"ab-cd-ef", nullptr},
  };
  for (const auto& c : cases) {
    const auto iso = isoDateOf(c.log);
    if (c.iso == nullptr) {
      EXPECT_FALSE(iso) << c.log;
    } else {
      // A missing result becomes a text that equals no expected date, so the case fails with its
      // input named.
      EXPECT_EQ(iso.value_or("none"), c.iso) << c.log;
    }
  }
}

TEST(RunRecordBuilder, GivesEachEventItsCallAndDay) {
  RunRecord r;
  r.runDate = "1993-01-06";
  RunRecordBuilder builder(r);
  builder.download("EARLY.ZIP", false);  // the rest of a call that went on
  builder.addCounter("doorsEntered", 1);
  builder.beginCall("1203", 1203, "MARY", "01-04-93", "11:30");
  builder.newUser();
  builder.upload("FONTS.ZIP", "Twelve fonts");
  builder.addCounter("doorsEntered", 2);
  builder.beginCall("1204", 1204, "BOB", "99-99-99", "14:05");  // no date: the run's
  builder.download("GAME.ZIP", true);
  builder.addCounter("doorsEntered", 1);
  builder.addCounter("chatRequests", 0);
  // Events after this take that call's day, 1993-01-07, but no call index, and r.calls stays at
  // two.
  builder.followCall("01-07-93");  // a call this record does not take
  builder.download("LATE.ZIP", false);
  builder.finish();

  EXPECT_EQ(r.downloads[0], (RecordedDownload{kNoCall, "1993-01-06", "EARLY.ZIP", false}));
  EXPECT_EQ(r.downloads[2], (RecordedDownload{kNoCall, "1993-01-07", "LATE.ZIP", false}));
  EXPECT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[0].date, "1993-01-04");
  EXPECT_EQ(r.calls[1].date, "1993-01-06");
  EXPECT_EQ(r.newUsers, (std::vector<RecordedNewUser>{{0, "1993-01-04"}}));
  EXPECT_EQ(r.uploads,
            (std::vector<RecordedUpload>{{0, "1993-01-04", "FONTS.ZIP", "Twelve fonts"}}));
  EXPECT_EQ(r.downloads[1], (RecordedDownload{1, "1993-01-06", "GAME.ZIP", true}));
  // The 2 for 1993-01-06 is 1 from before the first call plus 1 from BOB's call, which fell back
  // to the run's date. The days come sorted although 01-06 was counted first, and chatRequests,
  // raised by 0, leaves no entry.
  EXPECT_EQ(r.counters, (std::vector<RecordedCounter>{{"1993-01-04", "doorsEntered", 2},
                                                      {"1993-01-06", "doorsEntered", 2}}));
}

TEST(DateRanges, ParseTheOptionsOfAPeriod) {
  EXPECT_EQ(dayRange("2027-01-02"), (DateRange{"2027-01-02", "2027-01-02"}));
  // 2027-01-02 is a Saturday, 2027-01-03 a Sunday, 2027-01-04 a Monday.
  EXPECT_EQ(weekRange("2027-01-02"), (DateRange{"2026-12-28", "2027-01-03"}));
  // A week runs from Monday to Sunday, so this Sunday still belongs to the week begun six days
  // earlier.
  EXPECT_EQ(weekRange("2027-01-03"), (DateRange{"2026-12-28", "2027-01-03"}));
  EXPECT_EQ(weekRange("2027-01-04"), (DateRange{"2027-01-04", "2027-01-10"}));
  // A Thursday whose Monday lies before 1970, so the day arithmetic must also hold before the
  // epoch.
  EXPECT_EQ(weekRange("1970-01-01"), (DateRange{"1969-12-29", "1970-01-04"}));
  EXPECT_EQ(monthRange("2024-02"), (DateRange{"2024-02-01", "2024-02-29"}));
  EXPECT_EQ(monthRange("1993-04"), (DateRange{"1993-04-01", "1993-04-30"}));
  EXPECT_EQ(yearRange("1993"), (DateRange{"1993-01-01", "1993-12-31"}));
  for (const char* bad : {"2027-13-01", "2027-02-30", "2027-1-01", "27-01-01", "2027-01-01x", ""})
    EXPECT_FALSE(dayRange(bad)) << bad;
  for (const char* bad : {"2027-13", "2027-00", "2027-1", "2027-01-01", ""})
    EXPECT_FALSE(monthRange(bad)) << bad;
  for (const char* bad : {"93", "199x", "19930", ""}) EXPECT_FALSE(yearRange(bad)) << bad;
}

}  // namespace
}  // namespace kestrel
