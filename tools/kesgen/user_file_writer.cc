/*
 * Fills a user file record by record with random users, choosing the first call day before the
 * last so that the dates of a user are never out of order.
 */
#include "tools/kesgen/user_file_writer.h"

#include "board/host_user_record.h"
#include "tools/kesgen/board_calendar.h"
#include "tools/kesgen/board_names.h"

namespace kestrel::bench {
namespace {

// One user in a hundred joined this month (a board still growing), the
// others over ten years.
int64_t firstCallDay(int64_t today, BoardRandom& random) {
  if (!random.chance(10)) return today - static_cast<int64_t>(random.below(3650));
  // On the 15th this is 14, and the draw from 15 values reaches back to the 1st at most; on the
  // 1st the added one keeps the bound from being zero.
  const int64_t daysIntoMonth = dateOfDay(today).day - 1;
  return today - static_cast<int64_t>(random.below(static_cast<uint64_t>(daysIntoMonth) + 1));
}

HostUserFields randomUser(int64_t today, BoardRandom& random) {
  const int64_t firstDay = firstCallDay(today, random);
  // The added one makes today a possible last call and keeps the bound above zero for a user who
  // first called today.
  const int64_t lastDay =
      firstDay + static_cast<int64_t>(random.below(static_cast<uint64_t>(today - firstDay) + 1));
  const int minute = static_cast<int>(random.below(1440));
  // Braces evaluate left to right, so name, place and phone number are drawn in that order.
  return HostUserFields{userName(random), placeName(random),
                        hostDate(lastDay) + " " + hostTime(minute), phoneNumber(random),
                        hostDate(firstDay)};
}

}  // namespace

void writeUserFile(uint64_t users, int64_t today, BoardRandom& random, OutputFile& file) {
  for (uint64_t i = 0; i < users; ++i) file.write(encodeHostUserRecord(randomUser(today, random)));
}

}  // namespace kestrel::bench
