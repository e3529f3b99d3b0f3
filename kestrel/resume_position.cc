/*
 * Makes, checks, writes and reads a resume position, which ties an offset in the log to checksums
 * of the bytes at the log's start and just before the offset. positionAt takes both checksums, and
 * isSameLog takes them again later to see whether a log still holds the same bytes there.
 * encodePosition and parsePosition turn the position into text and back, in one of two versions
 * depending on whether the file numbers are known.
 */
#include "kestrel/resume_position.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "kestrel/checksum.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// Version one is a single line. Version two adds the file numbers to that line and puts two log
// paths on lines of their own.
constexpr std::string_view kVersionOne = "KESPOS1";
constexpr std::string_view kVersionTwo = "KESPOS2";

// The checksum of length bytes from start; none after a failed read or
// when the log is shorter than that.
std::optional<uint64_t> checksumOf(ByteSource& log, uint64_t start, uint64_t length) {
  std::vector<char> bytes(length);
  const size_t got = log.readAt(start, bytes.data(), bytes.size());
  // A short read counts as a failure, so a checksum never stands for fewer bytes than were asked
  // for.
  if (log.failed() || got != length) return std::nullopt;
  return checksum(std::string_view(bytes.data(), bytes.size()));
}

uint64_t headLength(uint64_t offset) { return std::min(offset, kPositionWindow); }
// Cannot go below zero, since headLength is at most offset. Up to an offset of kPositionWindow
// this is 0, and head and tail cover the same bytes.
uint64_t tailStart(uint64_t offset) { return offset - headLength(offset); }

// One field of a position line: digits in base, up to a blank or the end.
bool takeNumber(std::string_view& text, int base, uint64_t& value) {
  // On success the number and its blank are taken off: "12 ff" leaves "ff". On failure text stays
  // as it was.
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
  // Keeps logSize from falling below offset, which parsePosition would refuse.
  position.logSize = std::max(log.size(), offset);
  position.logFile = log.fileNumbers();
  const auto head = checksumOf(log, 0, headLength(offset));
  const auto tail = checksumOf(log, tailStart(offset), headLength(offset));
  if (!head || !tail) return std::nullopt;
  position.headChecksum = *head;
  position.tailChecksum = *tail;
  return position;
}

bool isSameLog(ByteSource& log, const ResumePosition& position) {
  const uint64_t offset = position.offset;
  // A log that has grown past the offset is accepted; a shorter one cannot hold the position.
  if (log.size() < offset || log.failed()) return false;
  // A checksum that could not be taken is an empty optional, which equals no number, so a failed
  // read also gives false.
  return checksumOf(log, 0, headLength(offset)) == position.headChecksum &&
         checksumOf(log, tailStart(offset), headLength(offset)) == position.tailChecksum;
}

std::string encodePosition(const ResumePosition& p) {
  const std::string_view version = p.logFile ? kVersionTwo : kVersionOne;
  std::string text = formatText("%s %llu %llu %016llx %016llx", std::string(version).c_str(),
                                static_cast<unsigned long long>(p.offset),
                                static_cast<unsigned long long>(p.logSize),
                                static_cast<unsigned long long>(p.headChecksum),
                                static_cast<unsigned long long>(p.tailChecksum));
  if (!p.logFile) return text + "\n";
  text += formatText(" %llu %llu\n", static_cast<unsigned long long>(p.logFile->device),
                     static_cast<unsigned long long>(p.logFile->inode));
  // Each path has a whole line, so blanks in it need no quoting.
  return text + p.configuredLog + "\n" + p.resolvedLog + "\n";
}

namespace {

// The next line of text without its line end (LF or CR LF); false when
// text is used up.
bool takeLine(std::string_view& text, std::string_view& line) {
  // Tells the end of the text from an empty line, which gives true and an empty view.
  if (text.empty()) return false;
  const size_t lf = text.find('\n');
  line = text.substr(0, lf);
  text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

bool takeVersion(std::string_view& line, std::string_view version) {
  // The blank is part of the comparison, so "KESPOS21 " is not taken for version two. A mismatch
  // leaves line untouched for the next version to be tried.
  if (line.substr(0, version.size() + 1) != std::string(version) + " ") return false;
  line.remove_prefix(version.size() + 1);
  return true;
}

bool takeNumbers(std::string_view& line, ResumePosition& p) {
  return takeNumber(line, 10, p.offset) && takeNumber(line, 10, p.logSize) &&
         takeNumber(line, 16, p.headChecksum) && takeNumber(line, 16, p.tailChecksum);
}

}  // namespace

std::optional<ResumePosition> parsePosition(std::string_view text) {
  std::string_view line;
  if (!takeLine(text, line)) return std::nullopt;
  ResumePosition p;
  const bool two = takeVersion(line, kVersionTwo);
  if (!two && !takeVersion(line, kVersionOne)) return std::nullopt;
  if (!takeNumbers(line, p)) return std::nullopt;
  if (two) {
    FileNumbers numbers;
    if (!takeNumber(line, 10, numbers.device) || !takeNumber(line, 10, numbers.inode))
      return std::nullopt;
    p.logFile = numbers;
    std::string_view configured, resolved;
    // Exactly two path lines must follow, with nothing after them.
    if (!takeLine(text, configured) || !takeLine(text, resolved) || !text.empty())
      return std::nullopt;
    p.configuredLog.assign(configured);
    p.resolvedLog.assign(resolved);
  }
  // Words left on the first line make it invalid, and so does an offset beyond the log size, such
  // as offset 20 with size 10.
  if (!line.empty() || p.logSize < p.offset) return std::nullopt;
  return p;
}

}  // namespace kestrel
