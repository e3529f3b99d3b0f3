#include "kesorder/tally_sorter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "console/open_failure.h"
#include "platform/exit_codes.h"
#include "platform/files.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// The name that messages give the sorted copy. The copy itself is a file
// replaced whole: a temporary file beside the input, renamed over it.
constexpr const char* kCopyName = "kestally.tmp";

// On records whose field is zero after the name: zero is below every byte
// of a name, so comparing the whole 13-byte fields as unsigned bytes puts a
// name before every longer name that begins with it.
int compareFields(const TallyRecord& a, const TallyRecord& b) {
  return std::memcmp(a.fileName.data(), b.fileName.data(), TallyRecord::kNameSize);
}
bool nameLess(const TallyRecord& a, const TallyRecord& b) { return compareFields(a, b) < 0; }
bool sameName(const TallyRecord& a, const TallyRecord& b) { return compareFields(a, b) == 0; }

std::string unableMessage(const char* what, const std::string& path) {
  return formatText("Unable to %s file %s........terminating", what, path.c_str());
}

// The message and, on a line of its own, the system's reason.
void addFailure(std::string& messages, const char* what, const std::string& path,
                const std::string& reason) {
  messages += unableMessage(what, path);
  if (!reason.empty()) messages += "\n" + reason + "\n";
}

// Only a complete copy that has reached the disk is renamed over the
// input, with the input's mode and group; on any failure the copy goes
// and the input stays.
bool replaceWithSorted(const std::string& path, const std::string& sorted, std::string& messages) {
  std::string reason;
  auto out = OutputFile::replace(path, OutputFile::Mode::kBinary, &reason);
  if (!out) {
    addFailure(messages, "write", kCopyName, reason);
    return false;
  }
  out->write(sorted);
  if (!out->sync()) {
    addFailure(messages, "write", kCopyName, out->failureReason());
    return false;
  }
  if (!out->commit()) {
    addFailure(messages, "replace", path, out->failureReason());
    return false;
  }
  return true;
}

}  // namespace

std::vector<TallyRecord> sortTallyRecords(std::vector<TallyRecord> records) {
  std::erase_if(records, [](const TallyRecord& r) { return r.name().empty(); });
  for (auto& record : records) record = TallyRecord::named(record.name(), record.count);
  // A tally sorted before holds its names in order already, with any new
  // ones at the end: an ordered input is passed through in one linear look.
  const auto outOfOrder = [](const TallyRecord& a, const TallyRecord& b) {
    return compareFields(a, b) >= 0;
  };
  if (std::adjacent_find(records.begin(), records.end(), outOfOrder) == records.end()) {
    return records;
  }
  // Stable, so that among equal names the first in the file stays first
  // and survives the deduplication. n log n whatever the input order.
  std::stable_sort(records.begin(), records.end(), nameLess);
  records.erase(std::unique(records.begin(), records.end(), sameName), records.end());
  return records;
}

int sortTallyFile(const std::string& path, std::string& messages) {
  std::string sorted;
  try {
    std::string bytes, reason;
    const ReadOutcome read =
        fileExists(path) ? readWholeFile(path, bytes, &reason) : ReadOutcome::kNotOpened;
    if (read == ReadOutcome::kFailed) {
      messages += readFailureText(path) + "\n";
      if (!reason.empty()) messages += reason + "\n";
      return kExitFailure;
    }
    if (read != ReadOutcome::kRead) {
      messages += unableMessage("access", path);
      return kExitFailure;
    }
    std::vector<TallyRecord> records = decodeTallyRecords(bytes);
    bytes = std::string();
    sorted = encodeTallyRecords(sortTallyRecords(std::move(records)));
  } catch (const std::bad_alloc&) {
    messages += "out of memory\n";
    return kExitOutOfMemory;
  }
  return replaceWithSorted(path, sorted, messages) ? kExitSuccess : kExitFailure;
}

int runKesorder(int argc, const char* const* argv, std::string& messages) {
  if (argc != 2) {
    messages += "Usage: kesorder TALLYFILE\n";
    return kExitFailure;
  }
  return sortTallyFile(argv[1], messages);
}

}  // namespace kestrel
