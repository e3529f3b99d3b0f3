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

// One top list's counts by month and name. A name is kept once, however
// many events name it, so the memory follows the months and the names,
// not the events.
class NameCounts {
 public:
  void add(std::string_view month, std::string_view name);
  // Calls add(period, name, count) for every count of a month, a year
  // ("YYYY") and all time (""), periods and names in byte order.
  void forEach(
      const std::function<void(const std::string&, const std::string&, int64_t)>& add) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  uint32_t idOf(std::string_view name);

  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
  std::vector<std::string> names_;                      // by id
  std::map<std::string, std::vector<int64_t>> months_;  // month -> count by id
  std::vector<int64_t>* lastMonth_ = nullptr;
  std::string lastMonthName_;
};

// One run's counts, given event by event in any order. An event before
// the run's first call has no user (null): it counts for its day and its
// file, not for an uploader or a downloader.
class RunTotals {
 public:
  void addCall(std::string_view day, std::string_view user);
  void addNewUser(std::string_view day);
  void addUpload(std::string_view day, const std::string_view* user);
  void addDownload(std::string_view day, std::string_view file, const std::string_view* user);

  // Adds the counts to the totals of their days, and to those of their
  // months, years and all time. The lists of top_totals are numbered as
  // TopList.
  void write(SqliteConnection& db) const;

 private:
  void countDay(std::string_view day, DayTotal kind);

  std::map<std::string, std::array<int64_t, 4>> days_;
  std::array<int64_t, 4>* lastDay_ = nullptr;
  std::string lastDayName_;
  std::array<NameCounts, 4> lists_;  // by TopList
};

}  // namespace kestrel

#endif
