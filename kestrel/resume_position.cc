#include "kestrel/resume_position.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "kestrel/checksum.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

constexpr std::string_view kVersionWord = "KESPOS1";

// The checksum of length bytes from start; none after a failed read or
// when the log is shorter than that.
std::optional<uint64_t> checksumOf(ByteSource& log, uint64_t start, uint64_t length) {
  std::vector<char> bytes(length);
  const size_t got = log.readAt(start, bytes.data(), bytes.size());
  if (log.failed() || got != length) return std::nullopt;
  return checksum(std::string_view(bytes.data(), bytes.size()));
}

uint64_t headLength(uint64_t offset) { return std::min(offset, kPositionWindow); }
uint64_t tailStart(uint64_t offset) { return offset - headLength(offset); }

// One field of a position line: digits in base, up to a blank or the end.
bool takeNumber(std::string_view& text, int base, uint64_t& value) {
  const size_t blank = text.find(' ');
  const std::string_view field = text.substr(0, blank);
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, base);
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) return false;
  text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
  return true;
}

}  // namespace

std::optional<ResumePosition> positionAt(ByteSource& log, uint64_t offset) {
  ResumePosition position;
  position.offset = offset;
  position.logSize = std::max(log.size(), offset);
  const auto head = checksumOf(log, 0, headLength(offset));
  const auto tail = checksumOf(log, tailStart(offset), headLength(offset));
  if (!head || !tail) return std::nullopt;
  position.headChecksum = *head;
  position.tailChecksum = *tail;
  return position;
}

bool isSameLog(ByteSource& log, const ResumePosition& position) {
  const uint64_t offset = position.offset;
  if (log.size() < offset || log.failed()) return false;
  return checksumOf(log, 0, headLength(offset)) == position.headChecksum &&
         checksumOf(log, tailStart(offset), headLength(offset)) == position.tailChecksum;
}

std::string encodePosition(const ResumePosition& p) {
  return formatText("%s %llu %llu %016llx %016llx\n", std::string(kVersionWord).c_str(),
                    static_cast<unsigned long long>(p.offset),
                    static_cast<unsigned long long>(p.logSize),
                    static_cast<unsigned long long>(p.headChecksum),
                    static_cast<unsigned long long>(p.tailChecksum));
}

std::optional<ResumePosition> parsePosition(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.substr(0, kVersionWord.size() + 1) != std::string(kVersionWord) + " ")
    return std::nullopt;
  text.remove_prefix(kVersionWord.size() + 1);
  ResumePosition p;
  if (!takeNumber(text, 10, p.offset) || !takeNumber(text, 10, p.logSize) ||
      !takeNumber(text, 16, p.headChecksum) || !takeNumber(text, 16, p.tailChecksum) ||
      !text.empty() || p.logSize < p.offset) {
    return std::nullopt;
  }
  return p;
}

}  // namespace kestrel
