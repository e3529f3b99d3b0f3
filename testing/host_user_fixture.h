// Building host user files and configuration files for the tests of
// kesrecnt and kesfresh.
#ifndef KESTREL_TESTING_HOST_USER_FIXTURE_H_
#define KESTREL_TESTING_HOST_USER_FIXTURE_H_

#include <string>
#include <vector>

#include "board/host_user_record.h"

namespace kestrel::testing {

using UserFields = HostUserFields;

// One record from the product's writer; every byte outside the five
// fields is 0xEE, so a reader that strays outside a field shows it.
std::string hostUserRecord(const UserFields& fields);

// Gives field the count byte count, whatever its characters.
void setCountByte(std::string& record, HostUserField field, unsigned char count);

// The first bytes of record, up to and including the first characters
// of field: a file that ends inside that field.
std::string cutInside(const std::string& record, HostUserField field, size_t characters);

// A 16-line configuration with CR LF line ends from pairs of a line
// number (from 1) and its value. Lines not given are "unused".
std::string configurationText(const std::vector<std::pair<int, std::string>>& lines);

}  // namespace kestrel::testing

#endif
