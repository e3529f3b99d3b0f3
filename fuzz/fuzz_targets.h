// The bodies of the fuzz targets. Each takes arbitrary bytes, runs one of
// the suite's readers over them as the programs do, and checks what must
// hold for any input: no crash or sanitizer report, and the results that
// a plain second reading of the same bytes gives. A finding comes back as
// a text (empty when everything holds), so one body serves the fuzzer,
// which aborts on a finding, and the corpus replay test, which reports it.
#ifndef KESTREL_FUZZ_FUZZ_TARGETS_H_
#define KESTREL_FUZZ_FUZZ_TARGETS_H_

#include <span>
#include <string>
#include <string_view>

namespace kestrel::fuzz {

// The configuration reader with kestrel's and kesrecnt's first-line
// limits, against modelCutReads. The bytes are the file.
std::string fuzzConfiguration(std::string_view input);

// A whole kestrel run in this process (caller log pass, classifier,
// statistics, uploads and downloads bulletins, tally and resume marker)
// in a scratch directory, the tally and marker checked against a model
// of the tally rules. The bytes are split by splitCallerLogInput.
std::string fuzzCallerLogPass(std::string_view input);

// The net-mail log read in parts of 255 characters (against
// modelSplitReads), captured, and both forms of the bulletin built.
std::string fuzzNetMail(std::string_view input);

// The user file scanned by both selections: the last ten callers (table
// order, log and bulletins) and the new users of the month of the first
// record's first call (rows and dots).
std::string fuzzUserFile(std::string_view input);

// The tally records decoded and sorted in memory and by kesorder's file
// routine, against the first-record-wins rule.
std::string fuzzTallySort(std::string_view input);

// A bulletin laid row by row as kesview draws it, against a screen that
// keeps every row and empties itself at each form feed.
std::string fuzzBulletinView(std::string_view input);

// The file of waiting runs read by its first (checking) pass, by its
// trailers, and by the pass that hands the events on; what is taken, read
// back, written again and read again.
std::string fuzzRunRecord(std::string_view input);

using FuzzBody = std::string (*)(std::string_view input);

struct FuzzTarget {
  const char* name;  // also the folder of its corpus: fuzz/corpus/<name>/
  FuzzBody body;
};

std::span<const FuzzTarget> fuzzTargets();

}  // namespace kestrel::fuzz

#endif
