#include "board/line_reader.h"

#include <algorithm>
#include <cstring>

namespace kestrel {
namespace {

constexpr size_t kBlockSize = 1 << 20;
constexpr char kCtrlZ = 0x1A;

}  // namespace

DosLineReader::DosLineReader(ByteSource& source, size_t maxChars, LongLines longLines)
    : source_(source),
      maxChars_(std::max<size_t>(maxChars, 1)),
      longLines_(longLines),
      buffer_(kBlockSize + maxChars_ + 2) {}

void DosLineReader::fill(size_t want) {
  if (end_ - position_ >= want || sourceDone_) return;
  std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
  end_ -= position_;
  position_ = 0;
  while (end_ < want && !sourceDone_) {
    const size_t got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) sourceDone_ = true;
    end_ += got;
    consumed_ += got;
  }
}

void DosLineReader::skipRestOfLine() {
  while (!ended_) {
    fill(1);
    if (position_ == end_) return;
    const char* start = buffer_.data() + position_;
    const size_t available = end_ - position_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    const size_t span = lf ? static_cast<size_t>(lf - start) : available;
    if (std::memchr(start, kCtrlZ, span) != nullptr) {
      ended_ = true;
      return;
    }
    if (lf != nullptr) {
      position_ += span + 1;
      return;
    }
    position_ = end_;
  }
}

bool DosLineReader::next(std::string_view& line) {
  const bool got = readLine(line);
  lastLineUnended_ = got && line.back() != '\n';
  return got;
}

bool DosLineReader::readLine(std::string_view& line) {
  if (cutPending_) {
    cutPending_ = false;
    skipRestOfLine();
  }
  if (ended_ || source_.failed()) return false;
  // One raw byte more than the limit, since a CR LF pair is two bytes for
  // one character.
  fill(maxChars_ + 1);
  if (position_ == end_ || source_.failed()) return false;
  char* start = buffer_.data() + position_;
  const size_t window = std::min(end_ - position_, maxChars_ + 1);
  const auto* stop = static_cast<const char*>(std::memchr(start, kCtrlZ, window));
  const size_t scan = stop ? static_cast<size_t>(stop - start) : window;

  if (auto* lf = static_cast<char*>(std::memchr(start, '\n', scan))) {
    const size_t rawLength = static_cast<size_t>(lf - start) + 1;
    if (rawLength >= 2 && lf[-1] == '\r') {
      lf[-1] = '\n';
      position_ += rawLength;
      line = std::string_view(start, rawLength - 1);
      return true;
    }
    if (rawLength <= maxChars_) {
      position_ += rawLength;
      line = std::string_view(start, rawLength);
      return true;
    }
    // The end of line is one character past the limit.
  }
  if (stop != nullptr) {
    // Ctrl-Z before any end of line: the file ends here, at the Ctrl-Z.
    ended_ = true;
    position_ += scan;
    line = std::string_view(start, scan);
    return scan > 0;
  }
  const size_t length = std::min(window, maxChars_);
  position_ += length;
  line = std::string_view(start, length);
  if (longLines_ == LongLines::kCut && length == maxChars_) cutPending_ = true;
  return true;
}

}  // namespace kestrel
