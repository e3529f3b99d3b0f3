/*
 * Converts between tally records and their 15-byte stored form, and checks whether stored bytes
 * are already sorted. The list functions step through the bytes in whole records and leave each
 * one to the single-record functions. Name fields are copied whole, never through name(), so bytes
 * after the zero survive a round trip.
 */
#include "board/tally_record.h"

#include <algorithm>
#include <cstring>

#include "text/saturating.h"

namespace kestrel {

TallyRecord TallyRecord::named(std::string_view name, int16_t count) {
  TallyRecord record;
  // "ABCDEFGHIJ.ZIP" has 14 characters and is kept as "ABCDEFGHIJ.ZI"; a shorter name leaves the
  // field's initial zeros after it.
  const size_t length = std::min(name.size(), kNameSize);
  std::copy_n(name.data(), length, record.fileName.begin());
  record.count = count;
  return record;
}

std::string_view TallyRecord::name() const {
  const auto* end = std::find(fileName.begin(), fileName.end(), '\0');
  return std::string_view(fileName.data(), static_cast<size_t>(end - fileName.begin()));
}

void TallyRecord::addDownload() { countOne(count); }

TallyRecord decodeTallyRecord(const char* bytes) {
  TallyRecord record;
  std::copy_n(bytes, TallyRecord::kNameSize, record.fileName.begin());
  // Byte by byte, so the host's own byte order plays no part.
  const auto low = static_cast<unsigned char>(bytes[13]);
  // Unsigned, since a negative char would spread its sign over the other byte. FE FF gives 0xFFFE,
  // which is -2.
  const auto high = static_cast<unsigned char>(bytes[14]);
  record.count = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
  return record;
}

void encodeTallyRecord(const TallyRecord& record, std::string& out) {
  out.append(record.fileName.data(), TallyRecord::kNameSize);
  const auto value = static_cast<uint16_t>(record.count);
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

std::vector<TallyRecord> decodeTallyRecords(std::string_view bytes) {
  std::vector<TallyRecord> records;
  records.reserve(bytes.size() / TallyRecord::kSize);
  // With 44 bytes, records start at 0 and 15; at 30 the end would be 45, so the last 14 bytes are
  // dropped.
  for (size_t at = 0; at + TallyRecord::kSize <= bytes.size(); at += TallyRecord::kSize) {
    records.push_back(decodeTallyRecord(bytes.data() + at));
  }
  return records;
}

std::string encodeTallyRecords(const std::vector<TallyRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * TallyRecord::kSize);
  for (const auto& record : records) encodeTallyRecord(record, bytes);
  return bytes;
}

namespace {

// A named field whose bytes after the name are zero.
bool isCleanName(std::string_view field) {
  // A full field has no zero, so npos is capped to 13 and nothing is left to check after it.
  const size_t end = std::min(field.find('\0'), field.size());
  return end > 0 && field.find_first_not_of('\0', end) == std::string_view::npos;
}

}  // namespace

bool isInSortedForm(std::string_view bytes) {
  constexpr size_t kSize = TallyRecord::kSize;
  if (bytes.size() % kSize != 0) return false;
  std::string_view previous;
  for (size_t at = 0; at < bytes.size(); at += kSize) {
    const std::string_view field = bytes.substr(at, TallyRecord::kNameSize);
    // Compared as unsigned bytes, the zero after a name below any byte.
    if (!isCleanName(field) ||
        (at > 0 && !(std::memcmp(previous.data(), field.data(), field.size()) < 0)))
      return false;
    // A view into bytes, not a copy. The comparison is strict, so a repeated name fails; the first
    // record has no predecessor to compare with.
    previous = field;
  }
  return true;
}

}  // namespace kestrel
