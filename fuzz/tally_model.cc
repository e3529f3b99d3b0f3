/*
 * Replays a caller log over an old tally to work out what a run must leave. expectedTally loads
 * the old records into a ModelRun, then feeds it the log's parts in order: callerRecord sets the
 * current caller and may start the counting, and download counts files under that state. A
 * download is therefore judged by the last caller record before it.
 */
#include "fuzz/tally_model.h"

#include "board/caller_log_fields.h"
#include "board/tally_record.h"
#include "fuzz/dos_text_model.h"
#include "text/decimal.h"

namespace kestrel::fuzz {
namespace {

constexpr size_t kRecordSize = TallyRecord::kSize;
constexpr size_t kNameSize = 13;

bool holds(std::string_view part, std::string_view text) {
  return part.find(text) != std::string_view::npos;
}

// A record's name: its field up to the first zero, all 13 bytes without.
std::string_view nameOf(std::string_view record) {
  const std::string_view field = record.substr(0, kNameSize);
  return field.substr(0, field.find('\0'));
}

struct ModelRun {
  std::vector<std::string> records;  // kRecordSize bytes each
  bool active = false;
  int32_t current = 0;
  int32_t marker = 0;  // 0 until the first caller record
  std::string markerText;
  TallyExpectation result;

  void count(std::string_view name) {
    // Only the first record of a name takes the count; a later duplicate in the old tally keeps
    // its own.
    for (std::string& record : records) {
      if (nameOf(record) != name) continue;
      // The count is signed, low byte first: bytes 0x2C 0x01 are 300. At 32767 it stays there
      // instead of wrapping to a negative number.
      auto value = static_cast<int16_t>(static_cast<unsigned char>(record[13]) |
                                        static_cast<unsigned char>(record[14]) << 8);
      if (value < 32767) ++value;
      record[13] = static_cast<char>(value & 0xff);
      record[14] = static_cast<char>((value >> 8) & 0xff);
      return;
    }
    std::string record(kRecordSize, '\0');
    record.replace(0, name.size(), name);
    record[13] = 1;
    records.push_back(record);
  }

  void download(std::string_view part) {
    if (!holds(part, "  Downloaded ")) return;
    // With marker text "120", caller 120 starts the tally but its own downloads are skipped; those
    // of caller 121 count. On a first run, current and marker are both 0 until a caller record,
    // which keeps out downloads before it.
    if (!active || current == marker) return;
    // A ">>" line stays out of the total, yet its file is still counted below.
    if (!holds(part, "  Downloaded >> ")) ++result.downloadTotal;
    const size_t backslash = part.rfind('\\');
    if (backslash == std::string_view::npos) return;
    std::string_view name = part.substr(backslash + 1);
    // The length 3 is given so that the zero byte belongs to the set instead of ending it.
    name = name.substr(0, name.find_first_of(std::string_view(" \n\0", 3)));
    count(name.substr(0, kNameSize));
  }

  void callerRecord(std::string_view part) {
    if (!part.empty() && part.back() == '\n') part.remove_suffix(1);
    std::string number;
    for (char c : part.substr(part.find(kCallerRecordText) + kCallerRecordText.size())) {
      if (c != ' ' && number.size() < 50) number += c;
    }
    result.lastCallerNumber = number;
    current = decimalValue(number);
    marker = decimalValue(markerText);
    if (!active && current == marker) active = true;
  }
};

}  // namespace

TallyExpectation expectedTally(std::string_view log, bool firstRun, std::string_view oldTally,
                               std::string_view markerText) {
  ModelRun run;
  run.active = firstRun;
  run.markerText = markerText;
  // A shorter piece at the end of the old tally is dropped.
  for (size_t at = 0; at + kRecordSize <= oldTally.size(); at += kRecordSize) {
    const std::string record(oldTally.substr(at, kRecordSize));
    run.records.push_back(record);
    run.result.downloadTotal += static_cast<int16_t>(static_cast<unsigned char>(record[13]) |
                                                     static_cast<unsigned char>(record[14]) << 8);
  }
  const std::vector<std::string> parts = modelSplitReads(log, 256);
  const bool lastUnfinished = !parts.empty() && parts.back().back() != '\n' && !holds(log, "\x1a");
  const size_t counted = lastUnfinished ? parts.size() - 1 : parts.size();
  const auto download = [&](size_t i) {
    if (i < counted) run.download(parts[i]);
  };
  // The first part is a line of the pass only when it is a caller record.
  const size_t start = !parts.empty() && holds(parts[0], kCallerRecordText) ? 0 : 1;
  for (size_t i = start; i < parts.size(); ++i) {
    // This comes before callerRecord, so a part that holds both marks is judged by the previous
    // caller's number.
    download(i);
    const bool record = holds(parts[i], kCallerRecordText);
    if (record) run.callerRecord(parts[i]);
    // The record's second line and an upload's description are never
    // looked at for a record or an upload.
    if ((record || holds(parts[i], kUploadText)) && i + 1 < parts.size()) download(++i);
  }
  // Old records keep their places and new names follow in the order first counted; nothing is
  // sorted here.
  for (const std::string& record : run.records) run.result.tallyBytes += record;
  return run.result;
}

}  // namespace kestrel::fuzz
