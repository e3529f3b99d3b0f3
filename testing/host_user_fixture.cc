#include "testing/host_user_fixture.h"

#include <array>

namespace kestrel::testing {
namespace {

void putField(std::string& record, size_t offset, const std::string& value) {
  record[offset] = static_cast<char>(value.size());
  record.replace(offset + 1, value.size(), value);
}

}  // namespace

std::string hostUserRecord(const UserFields& fields) {
  std::string record(315, '\xEE');
  putField(record, 0, fields.userName);
  putField(record, 31, fields.callingFrom);
  putField(record, 77, fields.lastCall);
  putField(record, 92, fields.phoneNumber);
  putField(record, 143, fields.firstCall);
  record.resize(315);
  return record;
}

void setCountByte(std::string& record, size_t offset, unsigned char count) {
  record[offset] = static_cast<char>(count);
}

std::string configurationText(const std::vector<std::pair<int, std::string>>& lines) {
  std::array<std::string, 16> values;
  values.fill("unused");
  for (const auto& [number, value] : lines) values[static_cast<size_t>(number - 1)] = value;
  std::string text;
  for (const auto& value : values) text += value + "\r\n";
  return text;
}

}  // namespace kestrel::testing
