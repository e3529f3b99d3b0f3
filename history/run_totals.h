// The totals the history keeps beside a run's rows (the tables
// day_totals and top_totals), counted as the run's events come and added
// in the run's own transaction: a run's rows and its totals change
// together.
#ifndef KESTREL_HISTORY_RUN_TOTALS_H_
#define KESTREL_HISTORY_RUN_TOTALS_H_

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "history/name_counts.h"
#include "history/sqlite.h"

namespace kestrel {

// The kinds of day_totals, as the schema numbers them.
enum class DayTotal { kCalls = 0, kNewUsers = 1, kUploads = 2, kDownloads = 3 };

// One run's counts, given event by event in any order. An event before
// the run's first call has no user (null): it counts for its day and its
// file, not for an uploader or a downloader.
class RunTotals {
 public:
  // The pairs of names and months held before they are added to the
  // tables: a bound of the memory however many names a run meets, about
  // 5 MB, about what a log of 10 MiB holds in all. Each write after the
  // first adds to rows all over the tables' years and all time: 2^16
  // made a first run over 1 GiB some 10 % slower than 2^17.
  static constexpr size_t kHeldPairs = size_t{3} << 15;

  explicit RunTotals(size_t heldPairs = kHeldPairs) : heldPairs_(heldPairs) {}

  void addCall(std::string_view day, std::string_view user);
  void addNewUser(std::string_view day);
  void addUpload(std::string_view day, const std::string_view* user);
  void addDownload(std::string_view day, std::string_view file, const std::string_view* user);

  // True when more than heldPairs are held (or a count can hold no
  // more): time to write.
  bool full() const;
  // Adds the counts held to the totals of their days, and to those of
  // their months, years and all time, and starts counting anew; the
  // tables add up, so a run may write several times. The lists of
  // top_totals are numbered as TopList.
  void write(SqliteConnection& db);

 private:
  void countDay(std::string_view day, DayTotal kind);

  size_t heldPairs_;
  std::map<std::string, std::array<int64_t, 4>> days_;
  std::array<int64_t, 4>* lastDay_ = nullptr;
  std::string lastDayName_;
  NamePool names_;
  std::array<NameCounts, 4> lists_;  // by TopList, of names_
};

}  // namespace kestrel

#endif
