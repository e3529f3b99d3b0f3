// The tally records of any file: decoded, written back, and sorted both in
// memory and by kesorder's file routine, held against the rule that each
// name appears once, in byte order, with the count of its first record.
#include <map>
#include <string>
#include <vector>

#include "board/tally_record.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_directory.h"
#include "kesorder/tally_sorter.h"

namespace kestrel::fuzz {
namespace {

// Name to the count of its first record, empty names left out. std::map
// orders std::string keys by unsigned bytes, as the sorter must.
std::string expectedSorted(const std::vector<TallyRecord>& records) {
  std::map<std::string, int16_t> first;
  for (const TallyRecord& record : records) {
    if (!record.name().empty()) first.emplace(std::string(record.name()), record.count);
  }
  std::vector<TallyRecord> sorted;
  for (const auto& [name, count] : first) sorted.push_back(TallyRecord::named(name, count));
  return encodeTallyRecords(sorted);
}

void checkFileSort(std::string_view input, const std::string& want, Findings& findings) {
  clearScratchDirectory();
  writeScratchFile("kestally.new", input);
  SortReport report;
  int code = -1;
  {
    InScratchDirectory here;
    code = sortTallyFile("kestally.new", report);
  }
  findings.check(code == 0,
                 "kesorder's sort ended with " + std::to_string(code) + ": " + report.messages);
  std::string sorted;
  findings.check(readScratchFile("kestally.new", sorted), "the sorted file is missing");
  findings.expectEqual("sorted file", sorted, want);
  std::string ignored;
  findings.check(!readScratchFile("kestally.tmp", ignored), "kestally.tmp left behind");
}

}  // namespace

std::string fuzzTallySort(std::string_view input) {
  Findings findings;
  const std::vector<TallyRecord> records = decodeTallyRecords(input);
  const size_t whole = input.size() - input.size() % TallyRecord::kSize;
  findings.check(records.size() == whole / TallyRecord::kSize, "wrong number of records");
  findings.expectEqual("records written back", encodeTallyRecords(records), input.substr(0, whole));
  for (const TallyRecord& record : records) {
    findings.check(record.name().size() <= TallyRecord::kNameSize, "a name past its field");
    findings.check(record.name().find('\0') == std::string_view::npos, "a zero byte in a name");
  }
  const std::string want = expectedSorted(records);
  findings.expectEqual("sorted in memory", sortTallyBytes(std::string(input)), want);
  findings.expectEqual("sorted in memory, whole records moved",
                       sortTallyBytes(std::string(input), 0), want);
  checkFileSort(input, want, findings);
  return findings.text();
}

}  // namespace kestrel::fuzz
