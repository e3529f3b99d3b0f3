/*
 * Writes a log of mail runs as text lines, two runs to a day in time order. writeNetMailLog picks
 * the day and hour of a run, writeRun frames it with a start and an end line, and writeStatistics
 * adds the counts when the run connected. They share one random generator, so adding or moving a
 * draw shifts the values drawn after it.
 */
#include "tools/kesgen/netmail_log_writer.h"

#include <string>

#include "text/text_format.h"
#include "tools/kesgen/board_calendar.h"

namespace kestrel::bench {
namespace {

unsigned count(BoardRandom& random, uint64_t bound) {
  return static_cast<unsigned>(random.below(bound));
}

// The parts are drawn first because the processed line, printed above them, is their sum: 50
// imported, 2 rejected, 7 routed and 3 passed on give 62.
void writeStatistics(BoardRandom& random, BoardTextFile& log) {
  const unsigned imported = count(random, 80);
  const unsigned rejected = count(random, 3);
  const unsigned routed = count(random, 10);
  const unsigned passed = count(random, 5);
  log.line(formatText("   %u Total Messages Sent", count(random, 40)));
  log.line(formatText("   Messages Processed: %u", imported + rejected + routed + passed));
  log.line(formatText("   Messages Imported: %u", imported));
  log.line(formatText("   Messages rejected: %u", rejected));
  log.line(formatText("   Messages routed elsewhere: %u", routed));
  log.line(formatText("   Messages passed on: %u", passed));
}

void writeRun(int64_t day, int hour, BoardRandom& random, BoardTextFile& log) {
  const std::string date = hostDate(day);
  // A start below minute 40 leaves room for the up to 19 minutes added at the end: 39 + 19 is 58,
  // so the end line can reuse the same date and hour.
  const unsigned minute = count(random, 40);
  log.line(formatText("-> Begun %s %02d:%02u:%02u", date.c_str(), hour, minute, count(random, 60)));
  log.line("   Dialing hub 1:" + std::to_string(100 + random.below(900)) + "/1");
  if (random.chance(100)) {
    log.line("   No carrier, session aborted");
  } else {
    log.line("   Session established, sending mail packet");
    writeStatistics(random, log);
  }
  log.line(formatText("<- Ended %s %02d:%02u", date.c_str(), hour, minute + count(random, 20)));
}

}  // namespace

void writeNetMailLog(uint64_t runs, int64_t lastDay, BoardRandom& random, BoardTextFile& log) {
  const int64_t firstDay = lastDay - static_cast<int64_t>(runs / 2);
  for (uint64_t i = 0; i < runs; ++i) {
    // Runs 4 and 5 share the day firstDay + 2, at 3 and at 15 o'clock, which keeps the log in time
    // order.
    const int hour = i % 2 == 0 ? 3 : 15;
    writeRun(firstDay + static_cast<int64_t>(i / 2), hour, random, log);
  }
}

}  // namespace kestrel::bench
