// kesorder: rewrites a download tally file in ascending order of file
// name. Names compare as byte strings (unsigned bytes, case-sensitive, a
// name that begins a longer one first); the first record of a name keeps
// its count and later ones are dropped; records with an empty name and a
// trailing partial record are dropped.
//
// The sorted copy (called "kestally.tmp" in messages) is written to a
// temporary file beside the input, flushed to disk, and renamed over the
// input only when it was written in full, so the input holds the old
// records or the sorted ones at every moment; it keeps the input's mode.
// Whenever the program fails, the input is left as it was.
#ifndef KESTREL_KESORDER_TALLY_SORTER_H_
#define KESTREL_KESORDER_TALLY_SORTER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace kestrel {

// The bytes of a tally file sorted as kesorder writes them: the whole
// records with a name, in name order, each name zero-filled in its field
// and once, with the count of its first record.
std::string sortTallyBytes(std::string bytes);
// The same; the records to sort are sorted by their keys and places when
// there are fewer than keyedLimit of them (at most kKeyedSortLimit, the
// places' limit), else moved whole in a stable sort. Both give the same
// bytes; the tests run each.
inline constexpr size_t kKeyedSortLimit = size_t{1} << 24;
std::string sortTallyBytes(std::string bytes, size_t keyedLimit);

// What a sort that failed says: its messages, as kestrel's screen shows
// them, and the failure they are about (the file and the system's
// reason), which off a terminal also gets a line of its own that names
// the program and the file.
struct SortReport {
  std::string messages;
  Status failure = Status::ok();
};

// Sorts the tally file at path. Returns the exit code and appends any
// message to report (the failure is the file each names: path, or the
// lock):
//   0  sorted (an empty input gives an empty output);
//   1  the input does not exist or cannot be opened ("Unable to access
//      file <path>........terminating", then a line with the system's
//      reason, or no line end where there is none); a read of it failed
//      ("Error Reading <path> file for Input ...... Aborting!", then a
//      line with the system's reason); or the sorted copy could not be
//      written or renamed into place (the message, then a line with the
//      system's reason);
//   2  memory ran out ("out of memory\n"); nothing was written.
int sortTallyFile(const std::string& path, SortReport& report);

// The same under the board's lock (board/board_lock.h): the lock of the
// kestrel run that started kesorder, or "kestrel.lck" beside the tally
// taken now. When another run holds it (or it cannot be made): exit code
// 1, "Unable to lock file <lock>........terminating" and a line saying
// why; the tally is not touched.
int sortUnderBoardLock(const std::string& path, SortReport& report);
inline constexpr const char* kBoardLockHeldReason =
    "A kestrel run is working on this board: sort after it";

}  // namespace kestrel

#endif
