// Every fuzz target's body over its committed corpus: seeds from the
// suite's test fixtures and each input that the fuzzer once found wrong,
// so that what was fixed stays fixed in the ordinary and sanitizer builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "testing/test_support.h"

namespace kestrel::fuzz {
namespace {

std::vector<std::filesystem::path> corpusOf(const char* target) {
  const auto folder = std::filesystem::path(KESTREL_SOURCE_DIR) / "fuzz" / "corpus" / target;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplay, EveryInputHoldsUp) {
  const FuzzTarget& target = GetParam();
  const auto files = corpusOf(target.name);
  ASSERT_FALSE(files.empty()) << "no corpus for " << target.name;
  for (const auto& file : files) {
    EXPECT_EQ(target.body(testing::readFile(file.string())), "") << file.filename().string();
  }
}

std::string targetName(const ::testing::TestParamInfo<FuzzTarget>& target) {
  return target.param.name;
}

// The build's list of fuzz programs (and fuzz.sh, which reads it) must
// name exactly the bodies served here, in the same order.
TEST(FuzzTargetList, TheBuildListsEveryBodyByName) {
  std::string names;
  for (const FuzzTarget& target : fuzzTargets()) {
    if (!names.empty()) names += ',';
    names += target.name;
  }
  EXPECT_EQ(names, KESTREL_FUZZ_TARGETS);
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay,
                         ::testing::ValuesIn(fuzzTargets().begin(), fuzzTargets().end()),
                         targetName);

}  // namespace
}  // namespace kestrel::fuzz
