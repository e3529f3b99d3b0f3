// The configuration reader against the plain reading of its file: value n
// is line n less its end of line (and line 1 less a UTF-8 byte-order mark
// that an editor put in front), cut to its limit, and empty for a line the
// file lacks.
#include "board/config.h"
#include "board/line_reader.h"
#include "fuzz/dos_text_model.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_directory.h"

namespace kestrel::fuzz {
namespace {

std::string expectedValue(const std::vector<std::string>& reads, size_t index, size_t limit) {
  if (index >= reads.size()) return {};
  std::string value = reads[index];
  if (!value.empty() && value.back() == '\n') value.pop_back();
  if (index == 0 && value.starts_with("\xEF\xBB\xBF")) value.erase(0, 3);
  return value.substr(0, limit);
}

void checkReading(const std::string& path, std::string_view input, size_t firstLineLimit,
                  Findings& findings) {
  const Result<Configuration> read = readConfigurationFile(path, firstLineLimit);
  if (!read.isOk()) {
    findings.check(false, "an existing configuration file could not be read");
    return;
  }
  const Configuration& configuration = *read;
  const auto reads = modelCutReads(input, kConfigurationValueLimit + 1);
  for (size_t i = 0; i < kConfigurationLines; ++i) {
    const size_t limit = i == 0 ? firstLineLimit : kConfigurationValueLimit;
    findings.expectEqual("line " + std::to_string(i + 1) + " with a first-line limit of " +
                             std::to_string(firstLineLimit),
                         configuration.line[i], expectedValue(reads, i, limit));
  }
}

}  // namespace

std::string fuzzConfiguration(std::string_view input) {
  Findings findings;
  const std::string path = (scratchDirectory() / "KESTREL.CFG").string();
  writeScratchFile("KESTREL.CFG", input);
  checkReading(path, input, kKestrelBbsNameLimit, findings);
  checkReading(path, input, kConfigurationValueLimit, findings);
  return findings.text();
}

}  // namespace kestrel::fuzz
