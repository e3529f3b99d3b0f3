// The totals the history keeps beside a run's rows (the tables
// day_totals and top_totals), counted as the run's events come and added
// in the run's own transaction: a run's rows and its totals change
// together.
#ifndef KESTREL_HISTORY_RUN_TOTALS_H_
#define KESTREL_HISTORY_RUN_TOTALS_H_

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "history/sqlite.h"

namespace kestrel {

// The kinds of day_totals, as the schema numbers them.
enum class DayTotal { kCalls = 0, kNewUsers = 1, kUploads = 2, kDownloads = 3 };

// One top list's counts by month and name, a count for each month and
// name that events named: the memory follows those pairs, not the
// events.
class NameCounts {
 public:
  void add(std::string_view month, std::string_view name);
  // The number of month and name pairs counted.
  size_t size() const { return counts_.size(); }
  // Calls add(period, name, count) for every count of a month, a year
  // ("YYYY") and all time (""), periods and names in byte order.
  void forEach(
      const std::function<void(const std::string&, const std::string&, int64_t)>& add) const;
  void clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  uint32_t idOf(std::string_view name);

  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
  std::vector<std::string> names_;                // by id
  std::vector<std::string> months_;               // by number
  uint32_t lastMonth_ = 0;                        // the number of the month counted last
  std::unordered_map<uint64_t, int64_t> counts_;  // month number << 32 | name id
};

// One run's counts, given event by event in any order. An event before
// the run's first call has no user (null): it counts for its day and its
// file, not for an uploader or a downloader.
class RunTotals {
 public:
  // The pairs of names and months held before they are added to the
  // tables: a bound of the memory however many names a run meets.
  static constexpr size_t kHeldNames = size_t{1} << 19;

  explicit RunTotals(size_t heldNames = kHeldNames) : heldNames_(heldNames) {}

  void addCall(std::string_view day, std::string_view user);
  void addNewUser(std::string_view day);
  void addUpload(std::string_view day, const std::string_view* user);
  void addDownload(std::string_view day, std::string_view file, const std::string_view* user);

  // True when more than heldNames are held: time to write.
  bool full() const;
  // Adds the counts held to the totals of their days, and to those of
  // their months, years and all time, and starts counting anew; the
  // tables add up, so a run may write several times. The lists of
  // top_totals are numbered as TopList.
  void write(SqliteConnection& db);

 private:
  void countDay(std::string_view day, DayTotal kind);

  size_t heldNames_;
  std::map<std::string, std::array<int64_t, 4>> days_;
  std::array<int64_t, 4>* lastDay_ = nullptr;
  std::string lastDayName_;
  std::array<NameCounts, 4> lists_;  // by TopList
};

}  // namespace kestrel

#endif
