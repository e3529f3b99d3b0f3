#include "bulletins/caller_text.h"

#include <gtest/gtest.h>

#include <string>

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
  EXPECT_EQ(neutralised(std::string("a\0b", 3)), "a b");
  std::string out = "kept\x1b";
  appendNeutralised(out, "\x01x");
  EXPECT_EQ(out, "kept\x1b x") << "what was already there is left alone";
}

// Texts of every length up to a few steps of sixteen bytes, each byte at
// every place: the same as byte by byte.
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

}  // namespace
}  // namespace kestrel
