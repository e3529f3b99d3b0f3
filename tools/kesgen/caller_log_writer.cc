/*
 * Writes a caller log, session by session, until a caller count or a byte target is reached.
 * writeCallerLog fixes the period, writes the heading line, and then for each caller takes a day
 * from CallDays and a download count from downloadsOfCaller and passes them to SessionWriter,
 * which writes the session's lines in a fixed order. Random choices share one BoardRandom, so
 * adding, removing or moving a draw changes everything after it for the same seed. Byte and line
 * counts are kept by the BoardTextFile, the other counts by SessionWriter.
 */
#include "tools/kesgen/caller_log_writer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_format.h"
#include "tools/kesgen/board_calendar.h"
#include "tools/kesgen/board_names.h"

namespace kestrel::bench {
namespace {

// Lines of what a caller does between logging on and off. In a template
// {T} is the time of day, {N} a small number, {D} a door or reader, {U} a
// user name and {P} a phone number.
struct Activity {
  // Relative to the sum of the table, which is 688: the first bulletin line, at 120, makes up
  // about 17 percent of the activities. A new row needs no change to the others.
  uint32_t weight;
  std::string_view line;
};

const std::vector<Activity>& activities() {
  static const std::vector<Activity> table = {
      {120, "  Bulletin No. {N} read at {T}"},
      {30, "  Door Bulletin No. {N} read at {T}"},
      {100, "  Executed Door #{N} ({D}) at {T}"},
      {5, "  Improper return from door at {T}"},
      {100, "  Public msg entered at {T} in Conference {N}"},
      {60, "  Non-Public msg entered at {T} to {U}"},
      {15, "  Message deleted at {T}"},
      {15, "  Comment left for Sysop at {T}"},
      {10, "  LAKOTA used at {T}"},
      {3, "  Special message sent and erased!"},
      {10, "  EXTENSION {N} executed at {T}"},
      {10, "  SFEXTEND - {D} Entered At {T}"},
      {8, "  SFExtend - {D} Entered At {T}"},
      {2, "  SFEXTEND - {D} left at {T}"},
      {12, "  Requested CHAT at {T}"},
      {5, "  {P} added to BBS listing at {T}"},
      {4, "  Changed password at {T}"},
      {2, "  Changed phone number (OLD # {P})"},
      {12, "  Message to {U} - Net-Mail - entered at {T}"},
      {3, "  Security level changed per U/D ratio breech."},
      {2, "  Security level changed per U/D ratio correction."},
      {60, "  Read {N} messages in Conference {N}"},
      {60, "  Listed files in Area {N} at {T}"},
      {40, "  Scanned for new files at {T}"},
  };
  return table;
}

// Built once from activities() in the same order, so an index picked from the weights is also the
// index of the line.
const std::vector<uint32_t>& activityWeights() {
  static const std::vector<uint32_t> weights = [] {
    std::vector<uint32_t> list;
    for (const Activity& activity : activities()) list.push_back(activity.weight);
    return list;
  }();
  return weights;
}

const std::vector<std::string_view> kSpeeds = {"300",  "1200",  "2400",  "4800",  "7200",
                                               "9600", "14400", "19200", "38400", "57600"};
// Runs parallel to kSpeeds and must have the same length, because pick returns a position in the
// weights. The sum is 1000, so each weight reads as a share per thousand.
const std::vector<uint32_t> kSpeedWeights = {10, 30, 300, 20, 30, 150, 300, 60, 70, 30};
const std::vector<uint32_t> kDownloadCounts = {0, 1, 2, 3, 4, 5, 8};
// Parallel to kDownloadCounts and also adding up to 1000; the average is 1.62 downloads a caller.
const std::vector<uint32_t> kDownloadCountWeights = {350, 250, 150, 100, 70, 50, 30};

// Serves the download names: each name once, in a shuffled order, while
// there are unserved ones; then low ranks of that order more often.
class DownloadNamePicker {
 public:
  DownloadNamePicker(uint32_t names, BoardRandom& random)
      : order_(shuffledIndices(names, random)) {}

  uint32_t next(BoardRandom& random) {
    // With no names each download uses index 0; without this return the code below would read from
    // an empty vector.
    if (order_.empty()) return 0;
    const uint64_t size = order_.size();
    // The first pass takes the ranks in turn and draws nothing. After it, the smaller of two draws
    // favours low ranks: with 4 names, ranks 0 to 3 come up 7, 5, 3 and 1 times in 16.
    const uint64_t rank =
        served_ < size ? served_ : std::min(random.below(size), random.below(size));
    ++served_;
    return order_[rank];
  }

 private:
  std::vector<uint32_t> order_;
  uint64_t served_ = 0;
};

class SessionWriter {
 public:
  // Shuffling the names already draws from random, so constructing the writer affects the draws
  // that follow. random and log are held by reference and must outlive it.
  SessionWriter(const CallerLogShape& shape, BoardRandom& random, BoardTextFile& log)
      : random_(random), log_(log), names_(shape.names, random) {}

  void write(uint64_t callerNumber, int64_t day, uint64_t downloads);
  CallerLogSummary& summary() { return summary_; }

 private:
  void writeRecord(uint64_t callerNumber, int64_t day);
  void writeConnection();
  void writeActivities();
  void writeDownloads(uint64_t count);
  void writeDownload(bool inBatch);
  void writeUploads();
  void writeLogOff();
  void line(std::string_view text);
  std::string expand(std::string_view line);
  std::string now();

  BoardRandom& random_;
  BoardTextFile& log_;
  DownloadNamePicker names_;
  CallerLogSummary summary_;
  // Minute of the day the current session has reached; write sets it and now() moves it on.
  int minute_ = 0;
  // Runs on through all sessions, so that callers do not upload the same name until the serial
  // wraps in uploadFileName.
  uint64_t uploadSerial_ = 0;
};

void SessionWriter::write(uint64_t callerNumber, int64_t day, uint64_t downloads) {
  // Starts at 22:59 at the latest, which leaves an hour before now() reaches its ceiling.
  minute_ = static_cast<int>(random_.below(1380));
  writeRecord(callerNumber, day);
  writeConnection();
  writeActivities();
  writeDownloads(downloads);
  writeUploads();
  writeLogOff();
  ++summary_.callers;
}

void SessionWriter::writeRecord(uint64_t callerNumber, int64_t day) {
  line(formatText("CALLER # %llu", static_cast<unsigned long long>(callerNumber)));
  line("   " + userName(random_) + " called at " + now() + " on " + hostDate(day));
  if (random_.chance(20)) {
    line("  NEW USER ADDED at " + now());
    ++summary_.newUsers;
  }
}

void SessionWriter::writeConnection() {
  // A local log-on has no speed or error correction line; the password and graphics lines below
  // can follow either kind.
  if (random_.chance(10)) {
    line("  LOCAL LOG ON");
  } else {
    line("  Connected at " + std::string(kSpeeds[random_.pick(kSpeedWeights)]) + " bps.");
    if (random_.chance(400)) line("  Error Correction Connection.");
  }
  if (random_.chance(30)) line("  Incorrect password at " + now());
  if (random_.chance(700)) line("  ANSI Color Graphics Selected.");
}

void SessionWriter::writeActivities() {
  const uint64_t count = random_.below(7);
  for (uint64_t i = 0; i < count; ++i) {
    line(expand(activities()[random_.pick(activityWeights())].line));
  }
}

void SessionWriter::writeDownloads(uint64_t count) {
  // A batch needs at least two files, and the chance is drawn only then. The flag also keeps
  // writeDownload from adding an external transfer line to each file.
  const bool batch = count >= 2 && random_.chance(400);
  if (batch) line("  Batch transfer invoked at " + now());
  for (uint64_t i = 0; i < count; ++i) writeDownload(batch);
}

void SessionWriter::writeDownload(bool inBatch) {
  if (!inBatch && random_.chance(150)) line("  External file transfer at " + now());
  const std::string path = downloadFilePath(names_.next(random_));
  // Out of 1000, 40 lines get the ">>" form, 50 the "(NC)" mark and 910 the plain form.
  const uint64_t kind = random_.below(1000);
  if (kind < 40) {
    line("  Downloaded >> " + path + " at " + now());
  } else if (kind < 90) {
    line("  Downloaded " + path + " (NC) at " + now());
  } else {
    line("  Downloaded " + path + " at " + now());
  }
  ++summary_.downloadLines;
}

void SessionWriter::writeUploads() {
  if (!random_.chance(60)) return;
  const uint64_t count = 1 + random_.below(2);
  for (uint64_t i = 0; i < count; ++i) {
    const std::string name = uploadFileName(++uploadSerial_);
    const char* sysopOnly = random_.chance(100) ? " FOR SYSOP ONLY" : "";
    line("  Uploaded " + name + sysopOnly + " at " + now());
    line("          " + fileDescription(random_));
    ++summary_.uploads;
  }
}

void SessionWriter::writeLogOff() {
  if (random_.chance(30)) {
    line("  No activity log off at " + now());
  } else {
    line("  Logged off at " + now());
  }
}

void SessionWriter::line(std::string_view text) { log_.line(text); }

std::string SessionWriter::expand(std::string_view templateLine) {
  std::string text;
  for (size_t i = 0; i < templateLine.size(); ++i) {
    // A field takes three characters, and a brace too close to the end for one is copied as it is.
    // A field with an unknown letter disappears from the output.
    if (templateLine[i] != '{' || i + 2 >= templateLine.size()) {
      text += templateLine[i];
      continue;
    }
    const char field = templateLine[i + 1];
    i += 2;
    // Each field is filled on its own: {T} moves the session clock on, and two {N} in one line get
    // separate numbers.
    if (field == 'T') text += now();
    if (field == 'N') text += std::to_string(1 + random_.below(20));
    if (field == 'D') text += doorName(random_);
    if (field == 'U') text += userName(random_);
    if (field == 'P') text += phoneNumber(random_);
  }
  return text;
}

// Each line a caller causes comes a little later than the one before.
std::string SessionWriter::now() {
  // Adds 0, 1 or 2 minutes and stops at 1439, the last minute of the day, so a session never runs
  // past midnight or back in time.
  minute_ = std::min(1439, minute_ + static_cast<int>(random_.below(3)));
  return hostTime(minute_);
}

// About 60 callers a day, over at most ten years, unless the days are
// given.
int64_t periodDays(const CallerLogShape& shape) {
  if (shape.days > 0) return shape.days;
  // Counts 330 bytes to a session, the same figure as in expectedCallers, and the two must change
  // together. A target of 1M gives 3177 callers and so 52 days.
  const uint64_t callers = shape.targetBytes > 0 ? shape.targetBytes / 330 : shape.callers;
  return static_cast<int64_t>(std::clamp<uint64_t>(callers / 60, 1, 3650));
}

// Busier on some days than on others, the weekend most: the weight of a
// day among the given days of a night-by-night log.
uint64_t dayWeight(int64_t day) {
  // The second remainder keeps days before 1970 in 0 to 6: day -5 gives -1, then 6, a Saturday.
  const int64_t weekday = ((day + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; 0 is Sunday
  const uint64_t base = weekday == 0 || weekday == 6 ? 6 : weekday == 5 ? 5 : 4;
  // Adds 0 to 3 from a hash of the day number, not from a random draw, so both passes in CallDays
  // see the same weight.
  return base + (static_cast<uint64_t>(day) * 2654435761u >> 7) % 4;
}

// The offset from the first day of each call. Evenly spread when the
// days follow from the size; by the days' weights when they are given.
class CallDays {
 public:
  CallDays(const CallerLogShape& shape, int64_t firstDay, int64_t days, uint64_t spread)
      : days_(days), spread_(spread) {
    // Leaving ends_ empty is what makes offsetOf spread the calls evenly.
    if (shape.days <= 0) return;
    uint64_t total = 0;
    for (int64_t d = 0; d < days; ++d) total += dayWeight(firstDay + d);
    uint64_t sum = 0;
    for (int64_t d = 0; d < days; ++d) {
      sum += dayWeight(firstDay + d);
      // Scaling the running sum keeps rounding from piling up and makes the last end equal spread.
      // Weights 4, 5, 6 and 10 calls give ends 2, 6, 10: calls 0-1, 2-5 and 6-9. Two equal ends
      // mean a day without calls.
      ends_.push_back(sum * spread / total);
    }
  }

  int64_t offsetOf(uint64_t caller) const {
    // A log filled by bytes can need more callers than expected; the surplus falls on the last
    // day. spread_ must be at least 1, which expectedCallers sees to.
    const uint64_t i = std::min(caller, spread_ - 1);
    if (ends_.empty()) return static_cast<int64_t>(i * static_cast<uint64_t>(days_) / spread_);
    return std::upper_bound(ends_.begin(), ends_.end(), i) - ends_.begin();
  }

 private:
  int64_t days_;
  uint64_t spread_;
  std::vector<uint64_t> ends_;  // calls before the end of each day
};

uint64_t expectedCallers(const CallerLogShape& shape) {
  return shape.targetBytes > 0 ? std::max<uint64_t>(1, shape.targetBytes / 330)
                               : std::max<uint64_t>(1, shape.callers);
}

// The size is tested between sessions, so the last one is written whole and the log may end
// somewhat above the target.
bool moreCallers(const CallerLogShape& shape, uint64_t written, const BoardTextFile& log) {
  return shape.targetBytes > 0 ? log.bytes() < shape.targetBytes : written < shape.callers;
}

// The caller's share of an exact total, or a draw when there is none.
uint64_t downloadsOfCaller(const CallerLogShape& shape, uint64_t caller, BoardRandom& random) {
  if (shape.downloads < 0) return kDownloadCounts[random.pick(kDownloadCountWeights)];
  const uint64_t total = static_cast<uint64_t>(shape.downloads);
  const uint64_t callers = std::max<uint64_t>(1, shape.callers);
  // The difference of two rounded running totals, so the shares add up to exactly the total: 10
  // downloads over 4 callers give 2, 3, 2, 3.
  return (caller + 1) * total / callers - caller * total / callers;
}

}  // namespace

CallerLogSummary writeCallerLog(const CallerLogShape& shape, BoardRandom& random,
                                BoardTextFile& log,
                                const std::function<void(int64_t day)>& beforeSession) {
  const int64_t days = periodDays(shape);
  // Both ends count: 16 days up to day 100 start at day 85.
  const int64_t firstDay = shape.lastDay - days + 1;
  const uint64_t spread = expectedCallers(shape);
  log.line("  Log started on " + hostDate(firstDay) + " at 00:00");
  SessionWriter session(shape, random, log);
  const uint64_t firstNumber = 1000 + random.below(9000);
  const CallDays callDays(shape, firstDay, days, spread);
  for (uint64_t i = 0; moreCallers(shape, i, log); ++i) {
    const int64_t offset = callDays.offsetOf(i);
    // Must come before session.write, so that a callback that switches the log to another file
    // gets the whole session there. The heading line is already written by the first call.
    if (beforeSession) beforeSession(firstDay + offset);
    session.write(firstNumber + i, firstDay + offset, downloadsOfCaller(shape, i, random));
  }
  CallerLogSummary summary = session.summary();
  summary.lines = log.lines();
  summary.bytes = log.bytes();
  return summary;
}

}  // namespace kestrel::bench
