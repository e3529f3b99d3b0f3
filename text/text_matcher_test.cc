#include "text/text_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kestrel {
namespace {

// The answer of one plain substring search per text.
TextMask naiveFind(const std::vector<std::string>& texts, std::string_view line) {
  TextMask found = 0;
  for (size_t i = 0; i < texts.size(); ++i)
    if (line.find(texts[i]) != std::string_view::npos) found |= TextMask{1} << i;
  return found;
}

const std::vector<std::string> kTexts = {
    "300 bps.",  "1200 bps.",    "14400 bps.", "  Downloaded ", "  Downloaded >> ",
    "EXTENSION", " Entered At ", "CALLER #",   "abcd",          "abcdabcd",
};
// Texts of eight bytes and more: the scan looks at every fifth block
// only, and several texts share most of their blocks.
const std::vector<std::string> kLongTexts = {
    "300 bps.",         "1200 bps.",    "2400 bps.", "14400 bps.", "  Downloaded ",
    "  Downloaded >> ", " Entered At ", "CALLER #",  "abcdabcd",   "bcdabcda",
};

// Texts of every length that the comparison takes apart: under eight,
// under sixteen, up to 48 and beyond, several sharing their start or end.
const std::vector<std::string> kTextsOfManyLengths = {
    "Security level changed per U/D ratio correction.",
    "Security level changed per U/D ratio breech.",
    "Special message sent and erased!",
    "ANSI Color Graphics Selected.",
    "Changed phone number (OLD #",
    "Requested CHAT at",
    "  Downloaded >> ",
    "  Downloaded ",
    "CALLER #",
    "A text of forty-nine bytes, one more than others.",
    "A text of seventy bytes, longer than any that a caller log asks about.",
};

class TextMatcherTest : public testing::TestWithParam<const std::vector<std::string>*> {};

TEST_P(TextMatcherTest, FindsEveryTextWhereverItStands) {
  const std::vector<std::string>& texts = *GetParam();
  const TextMatcher matcher(texts);
  const std::vector<std::string> lines = {
      "",
      "a",
      "abcd",
      "xxabcd",
      "300 bps",
      "300 bps.",
      "Connected at 14400 bps.\n",
      "  Downloaded >> C:\\GAME.ZIP\n",
      "  Downloaded C:\\GAME.ZIP  Downloaded >> \n",
      "CALLER #CALLER # 12",
      "EXTENSIONEXTENSIO",
      std::string("x\0EXTENSION\xff", 12),
      "abcdabcdab Entered At 1200 bps.",
  };
  for (const std::string& line : lines)
    EXPECT_EQ(matcher.find(line), naiveFind(texts, line)) << "line: " << line;
}

// Lines built from pieces of the texts, so that near misses, overlaps
// and texts at both ends of a line are common.
TEST_P(TextMatcherTest, AgreesWithOneSearchPerTextOnMixedLines) {
  const std::vector<std::string>& texts = *GetParam();
  const TextMatcher matcher(texts);
  std::mt19937 random(7);
  const std::string alphabet = "abcd .#>0124DEXdx\n\x1a";
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    const int pieces = static_cast<int>(random() % 8);
    for (int p = 0; p < pieces; ++p) {
      if (random() % 2 == 0) {
        const std::string& text = texts[random() % texts.size()];
        const size_t from = random() % 3;
        std::string piece = text.substr(std::min(from, text.size()));
        // Now and then a near miss anywhere in the text.
        if (!piece.empty() && random() % 4 == 0) piece[random() % piece.size()] ^= 0x20;
        line += piece;
      } else {
        line += alphabet[random() % alphabet.size()];
      }
    }
    ASSERT_EQ(matcher.find(line), naiveFind(texts, line)) << "line: " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(TextSets, TextMatcherTest,
                         testing::Values(&kTexts, &kLongTexts, &kTextsOfManyLengths));

}  // namespace
}  // namespace kestrel
