// The file of waiting runs as kestrel reads it: the first pass that
// checks every run, the trailers-only reading of a resume from the
// history, the second pass that hands the events on, and the search for
// the intact runs of a damaged file. What the first pass takes, the
// others must take alike, and a run read back and written again must
// read back as the same run.
#include <optional>
#include <string>
#include <vector>

#include "fuzz/finding.h"
#include "fuzz/fuzz_targets.h"
#include "history/run_record_codec.h"
#include "history/run_record_reader.h"
#include "platform/byte_source.h"

namespace kestrel::fuzz {
namespace {

// The trailers-only reading finds the same runs at the same places.
void checkTrailers(std::string_view input, const std::vector<WaitingRun>& whole,
                   Findings& findings) {
  StringSource file{std::string(input)};
  const auto trailers = readWaitingRuns(file, WaitingCheck::kTrailers);
  findings.check(trailers.has_value(), "the trailers refused what the whole check took");
  if (!trailers) return;
  findings.check(trailers->size() == whole.size(), "another number of runs by the trailers");
  for (size_t i = 0; i < whole.size() && i < trailers->size(); ++i) {
    findings.check((*trailers)[i].fields == whole[i].fields, "other fields by the trailers");
    findings.check((*trailers)[i].eventsTo == whole[i].eventsTo, "another trailer's place");
  }
}

// Written again, a record reads back as itself once its events are in
// the writer's order (those of no call first, then each call's).
void checkRewritten(std::string_view input, Findings& findings) {
  const auto records = decodeRunRecords(input);
  findings.check(records.has_value(), "the events did not read back after the check took them");
  if (!records) return;
  for (const RunRecord& record : *records) {
    const auto once = decodeRunRecord(encodeRunRecord(record));
    findings.check(once.has_value(), "a record written again does not read back");
    if (!once) continue;
    findings.check(decodeRunRecord(encodeRunRecord(*once)) == once,
                   "a record written twice reads back as another");
    findings.check(once->calls == record.calls && once->counters == record.counters &&
                       once->downloads.size() == record.downloads.size(),
                   "a record written again lost calls, counters or downloads");
  }
}

// The runs found intact in a file are whole runs each, in order and
// apart; in a file that reads back whole, they are all of its runs.
void checkIntactRuns(std::string_view input, const std::optional<std::vector<WaitingRun>>& runs,
                     Findings& findings) {
  StringSource file{std::string(input)};
  const std::vector<RunSpan> spans = intactRuns(file);
  uint64_t end = 0;
  for (const RunSpan& span : spans) {
    findings.check(span.from >= end && span.to > span.from && span.to <= input.size(),
                   "intact runs out of order, overlapping or past the end");
    if (span.from < end || span.to <= span.from || span.to > input.size()) return;
    end = span.to;
    StringSource one{std::string(input.substr(span.from, span.to - span.from))};
    const auto read = readWaitingRuns(one);
    findings.check(read && read->size() == 1, "an intact run that does not read back alone");
  }
  if (runs) findings.check(spans.size() == runs->size(), "a whole file's runs not all intact");
}

}  // namespace

std::string fuzzRunRecord(std::string_view input) {
  Findings findings;
  StringSource file{std::string(input)};
  const auto runs = readWaitingRuns(file);
  checkIntactRuns(input, runs, findings);
  if (!runs) return findings.text();
  // A file that was taken ends with a trailer: without its last byte it
  // is refused.
  StringSource cut{std::string(input.substr(0, input.size() - 1))};
  findings.check(!readWaitingRuns(cut), "a file cut by its last byte was taken");
  checkTrailers(input, *runs, findings);
  checkRewritten(input, findings);
  return findings.text();
}

}  // namespace kestrel::fuzz
