/*
 * Makes user records with the real encoder, which the tests can then spoil at a chosen field, and
 * short configurations.
 */
#include "testing/host_user_fixture.h"

#include <array>

namespace kestrel::testing {

std::string hostUserRecord(const UserFields& fields) {
  return encodeHostUserRecord(fields, '\xEE');
}

void setCountByte(std::string& record, HostUserField field, unsigned char count) {
  record[field.offset] = static_cast<char>(count);
}

std::string cutInside(const std::string& record, HostUserField field, size_t characters) {
  // The 1 is the count byte at field.offset; with characters 0 the file ends right after it.
  return record.substr(0, field.offset + 1 + characters);
}

std::string configurationText(const std::vector<std::pair<int, std::string>>& lines) {
  std::array<std::string, 16> values;
  values.fill("unused");
  // Numbers must be 1 to 16; a repeated number keeps its last value.
  for (const auto& [number, value] : lines) values[static_cast<size_t>(number - 1)] = value;
  std::string text;
  for (const auto& value : values) text += value + "\r\n";
  return text;
}

}  // namespace kestrel::testing
