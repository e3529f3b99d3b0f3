// The caller log of a board that kestrel runs on night after night, as
// one file for each night in DIRECTORY/nights/: what the host wrote that
// day, to be put in place before that night's run.
//
//   NNNN-YYYY-MM-DD.add   append to the caller log
//   NNNN-YYYY-MM-DD.new   the log was rotated after the night before:
//                         move the old log aside, this file is the new one
//
// NNNN counts the nights from 0001, so the names sort in night order. The
// first night's file is a .new (the log starts there, with its "Log
// started on" line); each later .new starts with the line that the
// nightly kit's rotate-caller-log.sh writes, "Caller log rotated on
// MM-DD-YY at 23:59" with the date of the night before. A night without
// calls has a file too (empty, or that one line).
#ifndef KESTREL_TOOLS_KESGEN_NIGHTLY_LOG_H_
#define KESTREL_TOOLS_KESGEN_NIGHTLY_LOG_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"
#include "tools/kesgen/board_text_file.h"

namespace kestrel::bench {

// When the operator rotates the log: after the last night of each month,
// never, or after every so many nights.
struct Rotation {
  enum class Kind { kMonthly, kNever, kEveryNights } kind = Kind::kMonthly;
  uint32_t nights = 0;  // kEveryNights
};

constexpr uint32_t kMostNights = 9999;

class NightlyLog {
 public:
  // The nights run from day firstDay to lastDay (day numbers).
  NightlyLog(std::string directory, int64_t firstDay, int64_t lastDay, Rotation rotation);

  // Creates nights/ and the first night's file; false when that fails.
  bool start();
  // The log as it stands: lines go to the open night's file. After start.
  BoardTextFile& log() { return *log_; }
  // Moves the log on to day's night, making the files of the nights
  // before it; a day already reached changes nothing.
  void reach(int64_t day);
  // The files of the nights up to the last; false when any file could not
  // be made or written, then error() names it.
  bool finish();

  uint64_t rotations() const { return rotations_; }
  const std::string& error() const { return error_; }

 private:
  bool rotatesBefore(int64_t day) const;
  std::string pathOf(int64_t day) const;
  void nextNight();

  std::string directory_;
  int64_t firstDay_;
  int64_t lastDay_;
  Rotation rotation_;
  int64_t night_ = 0;  // the day of the open file
  std::unique_ptr<OutputFile> file_;
  std::unique_ptr<BoardTextFile> log_;
  uint64_t rotations_ = 0;
  std::string error_;
};

}  // namespace kestrel::bench

#endif
