#include "bulletins/caller_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kestrel {
namespace {

TEST(CallerText, EveryControlByteAndDeleteBecomeABlankAndNothingElseChanges) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool control = byte < 0x20 || byte == 0x7F;
    EXPECT_EQ(neutralisedByte(c), control ? ' ' : c) << "byte " << byte;
  }
}

TEST(CallerText, AWholeTextKeepsItsLengthAndItsCodePage437Bytes) {
  static const char kText[] = "\x1b[2J\x1b]0;owned\x07 \xC9\xCD\xBB caf\x82\x7F\r\n";
  static const char kShown[] = " [2J ]0;owned  \xC9\xCD\xBB caf\x82   ";
  EXPECT_EQ(neutralised(kText), kShown);
  // The length 3 keeps the zero byte inside the text, where it becomes a blank.
  EXPECT_EQ(neutralised(std::string("a\0b", 3)), "a b");
  std::string out = "kept\x1b";
  appendNeutralised(out, "\x01x");
  EXPECT_EQ(out, "kept\x1b x") << "what was already there is left alone";
}

// Texts of every length up to a few steps of sixteen bytes, each byte
// value at a place that moves with it: the same as byte by byte.
TEST(CallerText, EveryByteAtEveryPlaceOfLongerTexts) {
  for (size_t length = 1; length <= 40; ++length) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text(length, 'a');
      text[(static_cast<size_t>(byte) * 7) % length] = static_cast<char>(byte);
      std::string expected;
      for (const char c : text) expected += neutralisedByte(c);
      ASSERT_EQ(neutralised(text), expected) << length << " byte " << byte;
    }
  }
}

// Random texts (control bytes, 0x7F and their neighbours dense among
// them), each in an allocation of its own size and written into one: the
// two forms agree, and a read or write past the end is one past the
// allocation (the sanitizer build reports it).
TEST(CallerText, BothFormsAgreeToTheTextsEnd) {
  const std::string near(
      "\x00\x1F\x20\x7E\x7F\x80\x9F\xFF"
      "a",
      9);
  std::mt19937 random(62);
  for (int round = 0; round < 20000; ++round) {
    const size_t length = round < 80 ? static_cast<size_t>(round) : random() % 80;
    std::vector<char> text(length);
    for (char& c : text)
      c = round % 2 == 0 ? near[random() % near.size()] : static_cast<char>(random());
    const std::string_view view(text.data(), text.size());
    std::vector<char> wide(length);
    std::vector<char> each(length);
    neutraliseInto(wide.data(), view);
    neutraliseEachByte(each.data(), view);
    ASSERT_EQ(wide, each) << testing::PrintToString(std::string(view));
  }
}

}  // namespace
}  // namespace kestrel
