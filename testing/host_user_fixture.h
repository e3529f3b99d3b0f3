// Building host user files and configuration files for the tests of
// kesrecnt and kesfresh.
#ifndef KESTREL_TESTING_HOST_USER_FIXTURE_H_
#define KESTREL_TESTING_HOST_USER_FIXTURE_H_

#include <string>
#include <vector>

namespace kestrel::testing {

// The five fields of a user record. Each is stored with its own length
// as the count byte.
struct UserFields {
  std::string userName;
  std::string callingFrom;
  std::string lastCall;
  std::string phoneNumber;
  std::string firstCall;
};

// One 315-byte record; every byte outside the five fields is 0xEE, so a
// reader that strays outside a field shows it.
std::string hostUserRecord(const UserFields& fields);

// A record whose count byte at offset is count, whatever the characters.
void setCountByte(std::string& record, size_t offset, unsigned char count);

// A 16-line configuration with CR LF line ends from pairs of a line
// number (from 1) and its value. Lines not given are "unused".
std::string configurationText(const std::vector<std::pair<int, std::string>>& lines);

}  // namespace kestrel::testing

#endif
