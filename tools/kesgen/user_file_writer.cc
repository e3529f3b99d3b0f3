#include "tools/kesgen/user_file_writer.h"

#include <algorithm>
#include <string_view>

#include "tools/kesgen/board_calendar.h"
#include "tools/kesgen/board_names.h"

namespace kestrel::bench {
namespace {

void putField(std::string& record, size_t offset, size_t room, std::string_view value) {
  const size_t length = std::min(value.size(), room);
  record[offset] = static_cast<char>(length);
  record.replace(offset + 1, length, value.substr(0, length));
}

// One user in a hundred joined this month (a board still growing), the
// others over ten years.
int64_t firstCallDay(int64_t today, BoardRandom& random) {
  if (!random.chance(10)) return today - static_cast<int64_t>(random.below(3650));
  const int64_t daysIntoMonth = dateOfDay(today).day - 1;
  return today - static_cast<int64_t>(random.below(static_cast<uint64_t>(daysIntoMonth) + 1));
}

UserFields randomUser(int64_t today, BoardRandom& random) {
  const int64_t firstDay = firstCallDay(today, random);
  const int64_t lastDay =
      firstDay + static_cast<int64_t>(random.below(static_cast<uint64_t>(today - firstDay) + 1));
  const int minute = static_cast<int>(random.below(1440));
  return UserFields{userName(random), placeName(random), hostDate(lastDay) + " " + hostTime(minute),
                    phoneNumber(random), hostDate(firstDay)};
}

}  // namespace

std::string userRecord(const UserFields& fields) {
  std::string record(kUserRecordSize, '\0');
  putField(record, 0, 30, fields.userName);
  putField(record, 31, 45, fields.callingFrom);
  putField(record, 77, 14, fields.lastCall);
  putField(record, 92, 50, fields.phoneNumber);
  putField(record, 143, 20, fields.firstCall);
  return record;
}

void writeUserFile(uint64_t users, int64_t today, BoardRandom& random, OutputFile& file) {
  for (uint64_t i = 0; i < users; ++i) file.write(userRecord(randomUser(today, random)));
}

}  // namespace kestrel::bench
