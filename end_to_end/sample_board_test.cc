// The sample board of examples/, run through the built kestrel as the
// demo runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;
using testing::writeFile;

// Copies the board's configuration and inputs into dir, with the
// directory its bulletins go to.
void copySampleBoard(const TempDir& dir) {
  const std::string examples = std::string(KESTREL_SOURCE_DIR) + "/examples/";
  for (const char* name : {"KESTREL.CFG", "CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"})
    writeFile(dir.file(name), readFile(examples + name));
  mkdir(dir.file("bulletins").c_str(), 0755);
}

TEST(SampleBoardTest, WritesEveryBulletin) {
  TempDir dir;
  copySampleBoard(dir);
  const auto result = runProgram({programPath("kestrel"), "KESTREL.CFG", "S"}, dir.path());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const std::string uploads = readFile(dir.file("bulletins/UPLOADS.TXT"));
  EXPECT_NE(
      uploads.find(
          " BBSLIST.ZIP  Updated list of area boards, January editio  SYSOP                \r\n"
          "GRAPHICS.ZIP  Paint program for EGA and VGA cards         MARY ELLEN PRICE     \r\n"
          "   FONTS.ZIP  Twelve bitmap fonts for the paint program   MARY ELLEN PRICE     \r\n"
          "SHAREWAR.TXT  Where to register the shareware on this boa  ANNA KOWALSKI        \r\n"),
      std::string::npos);
  EXPECT_NE(uploads.find("UPLOADS 01-04-93 to 01-06-93"), std::string::npos);
  EXPECT_NE(readFile(dir.file("bulletins/STATS.TXT")).find("Files Downloaded 8    "),
            std::string::npos);
  for (const char* name :
       {"UPLOADS.ANS", "STATS.ANS", "DOWNLOAD.ANS", "DOWNLOAD.TXT", "NETMAIL.ANS", "NETMAIL.TXT",
        "NEWUSERS.ANS", "NEWUSERS.TXT", "LASTTEN.ANS", "LASTTEN.TXT"})
    EXPECT_NE(readFile(dir.file(std::string("bulletins/") + name)), "<missing>") << name;
}

// The option's first character, in either case, asks for the tally in
// name order; anything else keeps the order of first appearance.
TEST(SampleBoardTest, OptionStartingWithSSortsTheDownloads) {
  struct Case {
    std::string option;
    bool sorted;
  };
  for (const Case& c : {Case{"S", true}, Case{"s", true}, Case{"sorted", true}, Case{"x", false},
                        Case{"", false}}) {
    TempDir dir;
    copySampleBoard(dir);
    const auto result = runProgram({programPath("kestrel"), "KESTREL.CFG", c.option}, dir.path());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string downloads = readFile(dir.file("bulletins/DOWNLOAD.TXT"));
    const size_t second =
        c.sorted ? downloads.find("   JAN93.TXT") : downloads.find(" PKZ204G.EXE");
    EXPECT_NE(second, std::string::npos) << c.option;
    const std::string first = cp437("    GAME.ZIP│    4│");
    EXPECT_EQ(downloads.find(first) + first.size(), second) << c.option;
  }
}

}  // namespace
}  // namespace kestrel
