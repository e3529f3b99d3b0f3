#include "board/caller_log_fields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/download_name.h"

namespace kestrel {
namespace {

struct Case {
  std::string line;
  std::string expected;
};

TEST(CallerLogFieldsTest, CallerNumberDropsEveryBlank) {
  const Case cases[] = {
      {"CALLER # 1234\n", "1234"},
      {"CALLER # 1 234\n", "1234"},
      {"  xx CALLER #  12 3 4  \n", "1234"},
      {"CALLER #\n", ""},
      {"CALLER #", ""},
      {"CALLER # 12AB-7\n", "12AB-7"},
      {"CALLER # " + std::string(60, '9') + "\n", std::string(50, '9')},
      {"CALLER # " + std::string(30, '9') + "  " + std::string(30, '8') + "\n",
       std::string(30, '9') + std::string(20, '8')},
      {"CALLER # 3298\r\n", "3298\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(callerNumberText(c.line), c.expected) << c.line;
}

TEST(CallerLogFieldsTest, DateIsTheEightCharactersAfterTheFirstOn) {
  const Case cases[] = {
      {"   SAMPLE USER called at 10:15 on 01-05-93\n", "01-05-93"},
      {"x on 01-05-93 on 02-06-94\n", "01-05-93"},
      {"log opened on 01-05-93 at 00:00\n", "01-05-93"},
      {"called at 10:15 on 01-0\n", "01-0"},
      {"called at 10:15 on \n", ""},
      {"called at 10:15 upon 01-05-93\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(dateAfterOn(c.line), c.expected) << c.line;
}

TEST(CallerLogFieldsTest, UserNameEndsBeforeTheLastCalledAt) {
  const Case cases[] = {
      {"   SAMPLE USER called at 10:15 on 01-05-93\n", "SAMPLE USER"},
      {"AL B SMITH called at 10:15\n", "ALB SMITH"},
      {"    FOUR BLANKS called at\n", "FOUR BLANKS"},
      {"     FIVE BLANKS called at\n", " FIVE BLANKS"},
      {"JOSEPH called at 9 called at 10\n", "JOSEPH called at 9"},
      {"JOE_called at 10\n", "JOE"},
      {"called at 10:15\n", ""},
      {"   SAMPLE USER logged on at 10:15\n", ""},
      {std::string(30, 'N') + " called at 10:15\n", std::string(22, 'N')},
  };
  for (const Case& c : cases) EXPECT_EQ(userNameOf(c.line), c.expected) << c.line;
}

TEST(CallerLogFieldsTest, FileNameRunsFromTheNinthCharacterToABlank) {
  const Case cases[] = {
      {"  Uploaded NEWFILE.ZIP at 10:20\n", "NEWFILE.ZIP"},
      {"  Uploaded NEWFILE.ZIP\n", "NEWFILE.ZIP"},
      {"  Uploaded NEWFILE.ZIP", "NEWFILE.ZIP"},
      {"  Uploaded  LEADING.ZIP\n", " LEADING.ZIP"},
      {"  Uploaded:X.ZIP rest\n", "X.ZIP"},
      {"  Uploaded \n", ""},
      {"  Uploaded", ""},
      {"  Uploaded ABCDEFGHIJKLMNOPQ.ZIP\n", "ABCDEFGHIJKLM"},
  };
  for (const Case& c : cases) EXPECT_EQ(uploadedFileName(c.line), c.expected) << c.line;
}

TEST(CallerLogFieldsTest, DescriptionDropsTheBlanksOfItsFirstTenCharacters) {
  const Case cases[] = {
      {"          The text itself\n", "The text itself"},
      {"  NEW VERSION OF THE GAME\n", "NEWVERSION OF THE GAME"},
      {"\n", ""},
      {"   \n", ""},
      {"abc\n", "abc"},
      {std::string(10, ' ') + std::string(60, 'd') + "\n", std::string(43, 'd')},
      {"A B C D E F" + std::string(40, 'x') + "\n", "ABCDEF" + std::string(37, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(uploadDescription(c.line), c.expected) << c.line;
}

// The name after the line's last backslash, wherever it stands among
// the bytes that the search takes at a time: up to a blank, the line's
// end or a zero byte, at most 13 bytes.
TEST(CallerLogFieldsTest, DownloadedNameFollowsTheLastBackslash) {
  for (size_t before = 0; before < 40; ++before) {
    for (size_t after = 0; after < 20; ++after) {
      const std::string name = std::string(after, 'N').substr(0, 16);
      const std::string line = "  Downloaded " + std::string(before, '\\') + "x\\" + name + " at\n";
      const auto found = downloadedFileName(line);
      ASSERT_TRUE(found.has_value()) << line;
      EXPECT_EQ(*found, name.substr(0, 13)) << line;
      EXPECT_EQ(downloadedNameField(line), TallyNameField::of(*found)) << line;
    }
  }
  EXPECT_EQ(downloadedFileName("  Downloaded A.ZIP\n"), std::nullopt);
  EXPECT_EQ(downloadedFileName(""), std::nullopt);
  EXPECT_EQ(downloadedFileName("\\"), std::optional<std::string_view>(""));
  EXPECT_EQ(downloadedFileName(std::string("\\AB\0CD\n", 7)),
            std::optional<std::string_view>("AB"));
  // The name's end, looked for among sixteen bytes at once or one by one.
  const std::string ends[] = {"AB\n", "AB CDEFGHIJKLMNOPQ\n",
                              std::string("AB\0CDEFGHIJKLMNOPQ", 19)};
  for (const std::string& tail : ends) {
    EXPECT_EQ(downloadedNameField("C:\\" + tail), TallyNameField::of("AB")) << tail;
  }
  EXPECT_EQ(downloadedNameField("  Downloaded A.ZIP\n"), std::nullopt);
}

// Texts of the bytes that the two steps look for and their near misses
// (the same bytes with the top bit set, CR), each held in an allocation
// of its own size, so that a read past its end is one past the
// allocation (the sanitizer build reports it).
TEST(CallerLogFieldsTest, DownloadNameStepsAgreeByteByByteToTheTextsEnd) {
  const std::string bytes("\\ \n\0AZ.\xDC\xA0\x8A\x80\r", 12);
  std::mt19937 random(27);
  for (int round = 0; round < 20000; ++round) {
    const size_t length = round < 64 ? static_cast<size_t>(round) : random() % 64;
    std::vector<char> text(length);
    for (char& c : text) c = bytes[random() % (round % 3 == 0 ? 4 : bytes.size())];
    const std::string_view view(text.data(), text.size());
    ASSERT_EQ(download_name::lastBackslash(view), download_name::lastBackslashEachByte(view))
        << testing::PrintToString(std::string(view));
    ASSERT_EQ(download_name::nameLength(view), download_name::nameLengthEachByte(view))
        << testing::PrintToString(std::string(view));
    // The name's field read in place from a line that ends there.
    if (const auto name = downloadedFileName(view)) {
      ASSERT_EQ(downloadedNameField(view), TallyNameField::of(*name))
          << testing::PrintToString(std::string(view));
    }
  }
}

}  // namespace
}  // namespace kestrel
