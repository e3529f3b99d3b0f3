// The host's user file: 315-byte records, back to back, with the five
// length-prefixed fields the suite reads (name at offset 0, place at 31,
// last call "MM-DD-YY HH:MM" at 77, phone at 92, first call "MM-DD-YY"
// at 143); every other byte is zero.
#ifndef KESTREL_TOOLS_KESGEN_USER_FILE_WRITER_H_
#define KESTREL_TOOLS_KESGEN_USER_FILE_WRITER_H_

#include <cstdint>
#include <string>

#include "tools/kesgen/board_random.h"
#include "common/files.h"

namespace kestrel::bench {

inline constexpr size_t kUserRecordSize = 315;

struct UserFields {
  std::string userName;
  std::string callingFrom;
  std::string lastCall;
  std::string phoneNumber;
  std::string firstCall;
};

// One record; a field longer than its room is cut to it.
std::string userRecord(const UserFields& fields);

// First calls spread over the ten years up to today, with one user in a
// hundred more in today's month; each last call between the first call
// and today.
void writeUserFile(uint64_t users, int64_t today, BoardRandom& random, OutputFile& file);

}  // namespace kestrel::bench

#endif
