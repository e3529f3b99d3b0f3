#include "tools/kesgen/nightly_log.h"

#include <filesystem>

#include "text/text_format.h"
#include "tools/kesgen/board_calendar.h"

namespace kestrel::bench {

NightlyLog::NightlyLog(std::string directory, int64_t firstDay, int64_t lastDay, Rotation rotation)
    : directory_(std::move(directory)),
      firstDay_(firstDay),
      lastDay_(lastDay),
      rotation_(rotation),
      night_(firstDay) {}

bool NightlyLog::start() {
  std::error_code failure;
  std::filesystem::create_directories(directory_ + "/nights", failure);
  file_ = OutputFile::create(pathOf(firstDay_), OutputFile::Mode::kText);
  if (failure || !file_) {
    error_ = "cannot create " + pathOf(firstDay_);
    return false;
  }
  log_ = std::make_unique<BoardTextFile>(*file_);
  return true;
}

void NightlyLog::reach(int64_t day) {
  while (night_ < day && night_ < lastDay_ && error_.empty()) nextNight();
}

bool NightlyLog::finish() {
  reach(lastDay_);
  if (file_ && !file_->close() && error_.empty()) error_ = "cannot write " + file_->path();
  return error_.empty();
}

// The day after the last of a month starts a month; counted nights start
// a log after each full count.
bool NightlyLog::rotatesBefore(int64_t day) const {
  switch (rotation_.kind) {
    case Rotation::Kind::kMonthly:
      return dateOfDay(day).day == 1;
    case Rotation::Kind::kEveryNights:
      return rotation_.nights > 0 && (day - firstDay_) % rotation_.nights == 0;
    case Rotation::Kind::kNever:
      break;
  }
  return false;
}

std::string NightlyLog::pathOf(int64_t day) const {
  const CalendarDate date = dateOfDay(day);
  const bool fresh = day == firstDay_ || rotatesBefore(day);
  return formatText("%s/nights/%04lld-%04d-%02d-%02d.%s", directory_.c_str(),
                    static_cast<long long>(day - firstDay_ + 1), date.year, date.month, date.day,
                    fresh ? "new" : "add");
}

// The next night's file is made before this one is closed, so that a
// failure leaves the log writing somewhere and is reported at the end.
void NightlyLog::nextNight() {
  const int64_t day = night_ + 1;
  std::unique_ptr<OutputFile> next = OutputFile::create(pathOf(day), OutputFile::Mode::kText);
  if (!next) {
    error_ = "cannot create " + pathOf(day);
    return;
  }
  if (!file_->close()) error_ = "cannot write " + file_->path();
  file_ = std::move(next);
  log_->switchTo(*file_);
  if (rotatesBefore(day)) {
    log_->line("Caller log rotated on " + hostDate(night_) + " at 23:59");
    ++rotations_;
  }
  night_ = day;
}

}  // namespace kestrel::bench
