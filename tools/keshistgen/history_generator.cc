/*
 * Makes up a board's history and records it night by night in a history database. generateHistory
 * opens the database and, for each night, fills a run through a RunRecordBuilder, with addCall
 * adding one caller's activity at a time, then records the finished run before starting the next.
 * One Random and one caller number carry on through all nights, so a night's content depends on
 * those before it. The first failure ends the work and is the status returned.
 */
#include "tools/keshistgen/history_generator.h"

#include <chrono>
#include <cstdio>

#include "history/history_database.h"
#include "history/history_reader.h"
#include "history/record_run.h"
#include "history/run_record_builder.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

using namespace std::chrono;

// A linear congruential generator on 64 bits that wrap around. The low bits of such a state repeat
// after short periods, so below drops 33 of them; the 31 left fit an int. A bound must be at least
// 1, as it is the divisor.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // 0 to bound - 1.
  int below(int bound) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(bound));
  }
  // Small values far more often than large ones, as popular files are.
  int skewed(int bound) { return below(below(bound) + 1); }

 private:
  uint64_t state_;
};

// A part that cannot be read keeps its default from 2017-01-01. A day past the end of its month
// rolls on: 2017-02-30 becomes 2 March.
sys_days dayOf(const std::string& iso) {
  int y = 2017;
  unsigned m = 1;
  unsigned d = 1;
  std::sscanf(iso.c_str(), "%d-%u-%u", &y, &m, &d);
  return sys_days(year(y) / month(m) / day(d));
}

struct Night {
  std::string iso;
  std::string log;  // MM-DD-YY
};

Night nightOf(sys_days day) {
  const year_month_day date(day);
  const int y = static_cast<int>(date.year());
  const unsigned m = static_cast<unsigned>(date.month());
  const unsigned d = static_cast<unsigned>(date.day());
  return {formatText("%04d-%02u-%02u", y, m, d), formatText("%02u-%02u-%02d", m, d, y % 100)};
}

// A call has 0 to 4 downloads, one in ten has an upload and one in thirty is a new user. made is
// raised before the night is recorded, so after a failure it can include calls of a night that was
// not.
void addCall(RunRecordBuilder& builder, Random& random, const HistoryShape& shape, int64_t number,
             const Night& night, GeneratedHistory& made) {
  builder.beginCall(std::to_string(number), number,
                    formatText("CALLER %04d", random.skewed(shape.names)), night.log,
                    formatText("%02d:%02d", random.below(24), random.below(60)));
  ++made.calls;
  if (random.below(30) == 0) builder.newUser();
  for (int n = random.below(5); n > 0; --n, ++made.downloads) {
    builder.download(formatText("FILE%04d.ZIP", random.skewed(shape.files)), false);
  }
  if (random.below(10) == 0) {
    builder.upload(formatText("NEW%05d.ZIP", random.below(100000)), "A generated upload");
    ++made.uploads;
  }
  builder.addCounter(kPublicMessagesCounter, random.below(3));
  builder.addCounter(kDoorsCounter, random.below(2));
}

}  // namespace

HistoryStatus generateHistory(const std::string& path, const HistoryShape& shape,
                              GeneratedHistory& made) {
  HistoryDatabase history;
  HistoryStatus status = history.open(path, HistoryDatabase::Use::kRecord);
  Random random(shape.seed);
  int64_t caller = 1;
  const sys_days first = dayOf(shape.firstNight);
  // The status is tested before each night, so a database that did not open gets no runs at all.
  for (int n = 0; status.isOk() && n < shape.nights; ++n) {
    const Night night = nightOf(first + days(n));
    RunRecord run;
    run.runKey = "generated-" + night.iso;
    run.runDate = night.iso;
    run.ranAt = night.iso + " 23:55:00";
    run.boardName = "Generated BBS";
    RunRecordBuilder builder(run);
    // With 40 calls per night this gives 1 to 80, so no night is without a call.
    for (int c = 1 + random.below(2 * shape.callsPerNight); c > 0; --c) {
      addCall(builder, random, shape, caller++, night, made);
    }
    builder.finish();
    status = recordRun(history, run);
  }
  return status;
}

}  // namespace kestrel
