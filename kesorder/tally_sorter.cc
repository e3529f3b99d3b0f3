#include "kesorder/tally_sorter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "board/board_lock.h"
#include "board/tally_record.h"
#include "console/open_failure.h"
#include "platform/exit_codes.h"
#include "platform/file_kind.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// The name that messages give the sorted copy. The copy itself is a file
// replaced whole: a temporary file beside the input, renamed over it.
constexpr const char* kCopyName = "kestally.tmp";

constexpr size_t kRecordSize = TallyRecord::kSize;
constexpr size_t kNameSize = TallyRecord::kNameSize;

// One record as it stands in the file.
using PackedRecord = std::array<char, kRecordSize>;
static_assert(sizeof(PackedRecord) == kRecordSize, "records are copied as one block");

uint64_t bigEndianWord(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// A name field, zero after the name, as two big-endian words: comparing
// the words compares the 13 bytes as unsigned bytes, and since zero is
// below every byte of a name, a name comes before every longer name that
// begins with it. Two integer comparisons instead of a call to memcmp.
struct NameKey {
  uint64_t high;  // bytes 0 to 7
  uint64_t low;   // bytes 8 to 12
  auto operator<=>(const NameKey&) const = default;
};

NameKey keyOf(const char* field) {
  constexpr uint64_t kLowFive = (uint64_t{1} << 40) - 1;
  return {bigEndianWord(field), bigEndianWord(field + kNameSize - 8) & kLowFive};
}

char* recordAt(std::string& records, size_t index) { return records.data() + index * kRecordSize; }

// Keeps the whole records whose name is not empty, in file order, packed
// from the start of bytes, each with the bytes after its name zero.
void keepNamedRecords(std::string& bytes) {
  size_t kept = 0;
  for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    char* record = bytes.data() + at;
    if (record[0] == '\0') continue;
    std::fill(std::find(record, record + kNameSize, '\0'), record + kNameSize, '\0');
    if (kept != at) std::memmove(bytes.data() + kept, record, kRecordSize);
    kept += kRecordSize;
  }
  bytes.resize(kept);
}

// How many records from the first on stand in name order, equal names
// side by side included: a tally sorted before, with the names that later
// runs appended after it.
size_t orderedHead(std::string& records) {
  const size_t count = records.size() / kRecordSize;
  size_t ordered = count == 0 ? 0 : 1;
  while (ordered < count &&
         keyOf(recordAt(records, ordered - 1)) <= keyOf(recordAt(records, ordered)))
    ++ordered;
  return ordered;
}

// Of the first count records, in name order, keeps the first of each
// name, packed from the start. Returns how many are kept.
size_t dropRepeats(std::string& records, size_t count) {
  if (count == 0) return 0;
  size_t kept = 1;
  for (size_t i = 1; i < count; ++i) {
    if (keyOf(recordAt(records, i)) == keyOf(recordAt(records, kept - 1))) continue;
    if (kept != i) std::memcpy(recordAt(records, kept), recordAt(records, i), kRecordSize);
    ++kept;
  }
  return kept;
}

// A record to sort, as 16 bytes: its name's key with its place among the
// records to sort in the lowest 24 bits. Comparing two of them compares
// the names, and then the places: a sort of them gives the order of a
// stable sort of the records, without moving the records themselves.
struct PlacedKey {
  uint64_t high;
  uint64_t lowAndPlace;
  bool operator<(const PlacedKey& other) const {
    return high != other.high ? high < other.high : lowAndPlace < other.lowAndPlace;
  }
  bool sameName(const PlacedKey& other) const {
    return high == other.high && (lowAndPlace >> kPlaceBits) == (other.lowAndPlace >> kPlaceBits);
  }
  uint32_t place() const { return static_cast<uint32_t>(lowAndPlace & ((1u << kPlaceBits) - 1)); }
  static constexpr unsigned kPlaceBits = 24;
};

PlacedKey placedKeyOf(const char* record, uint32_t place) {
  const NameKey key = keyOf(record);
  return {key.high, (key.low << PlacedKey::kPlaceBits) | place};
}

constexpr size_t kKeyGroups = size_t{1} << 16;

// A record's group: the first two bytes of its name.
size_t groupOf(const char* record) {
  return size_t{static_cast<unsigned char>(record[0])} << 8 | static_cast<unsigned char>(record[1]);
}

// The keys of the count records from first on, sorted in one go.
std::vector<PlacedKey> keysSortedAtOnce(const char* first, size_t count) {
  std::vector<PlacedKey> keys(count);
  for (size_t i = 0; i < count; ++i)
    keys[i] = placedKeyOf(first + i * kRecordSize, static_cast<uint32_t>(i));
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Where each group's keys begin among the keys of the count records from
// first on, the groups in order, and the end after the last.
std::vector<uint32_t> groupStarts(const char* first, size_t count) {
  std::vector<uint32_t> starts(kKeyGroups + 1, 0);
  for (size_t i = 0; i < count; ++i) ++starts[groupOf(first + i * kRecordSize) + 1];
  for (size_t group = 0; group < kKeyGroups; ++group) starts[group + 1] += starts[group];
  return starts;
}

// The keys of the count records from first on, in order: spread into
// their groups as they are made (after a pass that counts the groups),
// then each group sorted on its own, in cache.
std::vector<PlacedKey> keysSortedInGroups(const char* first, size_t count) {
  const std::vector<uint32_t> starts = groupStarts(first, count);
  std::vector<PlacedKey> keys(count);
  std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
  for (size_t i = 0; i < count; ++i) {
    const char* record = first + i * kRecordSize;
    keys[next[groupOf(record)]++] = placedKeyOf(record, static_cast<uint32_t>(i));
  }
  for (size_t group = 0; group < kKeyGroups; ++group) {
    if (starts[group + 1] - starts[group] > 1)
      std::sort(keys.begin() + starts[group], keys.begin() + starts[group + 1]);
  }
  return keys;
}

// The keys of the count records from first on, in order. A few records
// are sorted at once: the groups would cost more.
std::vector<PlacedKey> sortedKeys(const char* first, size_t count) {
  return count < kKeyGroups / 16 ? keysSortedAtOnce(first, count)
                                 : keysSortedInGroups(first, count);
}

// sortedTail by the records' keys: the records themselves are copied once,
// in their new order, the first of each name.
std::vector<PackedRecord> sortedTailByKeys(std::string& records, size_t head) {
  const size_t count = records.size() / kRecordSize - head;
  const char* first = recordAt(records, head);
  const std::vector<PlacedKey> keys = sortedKeys(first, count);
  std::vector<PackedRecord> tail;
  tail.reserve(count);
  constexpr size_t kAhead = 8;  // records fetched while earlier ones are copied
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(first + keys[i + kAhead].place() * kRecordSize);
    if (i > 0 && keys[i].sameName(keys[i - 1])) continue;
    PackedRecord& record = tail.emplace_back();
    std::memcpy(record.data(), first + keys[i].place() * kRecordSize, kRecordSize);
  }
  return tail;
}

// The records after the first head ones, in name order, the first of each
// name kept: stable, so that of equal names the one earlier in the file
// comes first. Fewer than keyedLimit of them are sorted by their keys.
std::vector<PackedRecord> sortedTail(std::string& records, size_t head, size_t keyedLimit) {
  if (records.size() / kRecordSize - head < keyedLimit) return sortedTailByKeys(records, head);
  std::vector<PackedRecord> tail(records.size() / kRecordSize - head);
  if (!tail.empty()) std::memcpy(tail.data(), recordAt(records, head), tail.size() * kRecordSize);
  const auto byName = [](const PackedRecord& a, const PackedRecord& b) {
    return keyOf(a.data()) < keyOf(b.data());
  };
  const auto sameName = [](const PackedRecord& a, const PackedRecord& b) {
    return keyOf(a.data()) == keyOf(b.data());
  };
  std::stable_sort(tail.begin(), tail.end(), byName);
  tail.erase(std::unique(tail.begin(), tail.end(), sameName), tail.end());
  return tail;
}

// Merges the tail into the head records at the start of records, both in
// name order without repeats. The merge runs from the back, so that every
// head record is moved before the place it held is written over. Of a name
// in both, the head's record stays: it stood earlier in the file.
void mergeTail(std::string& records, size_t head, const std::vector<PackedRecord>& tail) {
  size_t out = head + tail.size();
  size_t h = head, t = tail.size();
  while (t > 0) {
    const char* fromTail = tail[t - 1].data();
    const auto order =
        h > 0 ? keyOf(recordAt(records, h - 1)) <=> keyOf(fromTail) : std::strong_ordering::less;
    if (order < 0) {
      std::memcpy(recordAt(records, --out), fromTail, kRecordSize);
      --t;
      continue;
    }
    --h;
    std::memmove(recordAt(records, --out), recordAt(records, h), kRecordSize);
    if (order == 0) --t;
  }
  // Names found in both leave a gap between the head records that never
  // moved and the merged rest.
  const size_t merged = head + tail.size() - out;
  std::memmove(recordAt(records, h), recordAt(records, out), merged * kRecordSize);
  records.resize((h + merged) * kRecordSize);
}

std::string unableMessage(const char* what, const std::string& path) {
  return formatText("Unable to %s file %s........terminating", what, path.c_str());
}

// The message and, on a line of its own, the system's reason; the
// failure is about the file at where.
void addFailure(SortReport& report, const char* what, const std::string& path,
                const std::string& reason, const std::string& where) {
  report.messages += unableMessage(what, path);
  if (!reason.empty()) report.messages += "\n" + reason + "\n";
  report.failure = Status::openFailure(where, Direction::kOutput, reason);
}

// Only a complete copy that has reached the disk is renamed over the
// input, with the input's mode and group; on any failure the copy goes
// and the input stays.
bool replaceWithSorted(const std::string& path, const std::string& sorted, SortReport& report) {
  Result<std::unique_ptr<OutputFile>> replaced =
      OutputFile::replace(path, OutputFile::Mode::kBinary);
  if (!replaced.isOk()) {
    addFailure(report, "write", kCopyName, replaced.status().reason(), path);
    return false;
  }
  std::unique_ptr<OutputFile>& out = *replaced;
  out->write(sorted);
  if (!out->sync()) {
    addFailure(report, "write", kCopyName, out->failureReason(), path);
    return false;
  }
  if (!out->commit()) {
    addFailure(report, "replace", path, out->failureReason(), path);
    return false;
  }
  return true;
}

}  // namespace

std::string sortTallyBytes(std::string bytes) {
  return sortTallyBytes(std::move(bytes), kKeyedSortLimit);
}

std::string sortTallyBytes(std::string bytes, size_t keyedLimit) {
  keepNamedRecords(bytes);
  // Only the records after the ordered head are sorted; then the two are
  // merged, which gives the order and the records of one stable sort of
  // them all, each name's first record kept.
  const size_t ordered = orderedHead(bytes);
  const std::vector<PackedRecord> tail =
      sortedTail(bytes, ordered, std::min(keyedLimit, kKeyedSortLimit));
  mergeTail(bytes, dropRepeats(bytes, ordered), tail);
  return bytes;
}

int sortTallyFile(const std::string& path, SortReport& report) {
  std::string sorted;
  try {
    Result<std::string> read = readWholeFile(path);
    if (read.status().is(Status::Kind::kReadFailure)) {
      report.messages += readFailureText(path) + "\n";
      if (!read.status().reason().empty()) report.messages += read.status().reason() + "\n";
      report.failure = read.status();
      return kExitFailure;
    }
    if (!read.isOk()) {
      addFailure(report, "access", path, read.status().reason(), path);
      return kExitFailure;
    }
    sorted = sortTallyBytes(std::move(*read));
  } catch (const std::bad_alloc&) {
    report.messages += "out of memory\n";
    return kExitOutOfMemory;
  }
  return replaceWithSorted(path, sorted, report) ? kExitSuccess : kExitFailure;
}

int sortUnderBoardLock(const std::string& path, SortReport& report) {
  // A path that names no tally makes no lock beside it: the sort reports it.
  if (fileKindAt(path).kind != FileKind::Kind::kRegular) return sortTallyFile(path, report);
  const std::unique_ptr<FileLock> lock = takeBoardLockFor(path);
  const std::string lockPath = boardLockPathFor(path);
  // No lock file, and none can be made (a read-only directory): no kestrel
  // run can work there either, and the sort says why it cannot write.
  if (!lock && fileKindAt(lockPath).kind == FileKind::Kind::kMissing)
    return sortTallyFile(path, report);
  if (!lock) {
    const bool held = probeFileLock(lockPath) == FileLockState::kHeld;
    addFailure(report, "lock", lockPath,
               held ? kBoardLockHeldReason : "The lock cannot be made or taken", lockPath);
    return kExitFailure;
  }
  return sortTallyFile(path, report);
}

}  // namespace kestrel
