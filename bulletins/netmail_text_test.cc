// The net-mail bulletin's values: the centred date and the figure lines
// of the net-mail log are caller text, the centred BBS name is not.
#include "bulletins/netmail_text.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/expected_bulletins.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

const std::string kCentredName = "    Sample Board BBS     ";

// Both forms whole, with every figure and with none (an empty log).
TEST(NetMailText, BothFormsWhole) {
  const NetMailFigures figures{" Sat 01-07-95 02:00:01",          "   Messages Imported: 10",
                               "   Messages routed elsewhere: 2", "   Messages rejected: 1",
                               "   Messages passed on: 1",        "   Total Messages Sent: 12"};
  for (const auto& [form, extension] :
       {std::pair{BulletinForm::kAnsi, ".ans"}, std::pair{BulletinForm::kPlain, ".bbs"}}) {
    EXPECT_EQ(testing::crlf(netMailBulletinText(form, figures, kCentredName)),
              expectedBulletin(std::string("netmail") + extension));
    EXPECT_EQ(testing::crlf(netMailBulletinText(form, {}, "  Quenlow's Lanterns BBS ")),
              expectedBulletin(std::string("netmail-empty") + extension));
  }
}

// The date is centred in 42 columns, an odd blank on the left; a longer
// one is shown whole and pushes the border out.
TEST(NetMailText, TheDateIsCentredIn42Columns) {
  static const struct {
    const char* date;
    std::string shown;
  } cases[] = {
      {"", std::string(42, ' ')},
      {"20 characters dates.",
       std::string(11, ' ') + "20 characters dates." + std::string(11, ' ')},
      {"21 characters, dates.",
       std::string(11, ' ') + "21 characters, dates." + std::string(10, ' ')},
      {"a run date that is longer than forty-two c", "a run date that is longer than forty-two c"},
      {"a run date that is longer than forty-two co",
       "a run date that is longer than forty-two co"},
  };
  for (const auto& c : cases) {
    NetMailFigures figures;
    figures.lastRunDate = c.date;
    const std::string bar = cp437("║");
    EXPECT_NE(netMailBulletinText(BulletinForm::kPlain, figures, kCentredName)
                  .find(std::string(11, ' ') + bar + std::string(5, ' ') + c.shown +
                        std::string(6, ' ') + bar + "\n"),
              std::string::npos)
        << c.date;
  }
}

// Which figure a case puts its text in.
using Setter = void (*)(NetMailFigures&, std::string_view);

TEST(NetMailText, EveryFigureIsShownWithItsControlBytesAsBlanks) {
  static const struct {
    const char* field;
    Setter set;
  } fields[] = {
      {"date", [](NetMailFigures& f, std::string_view t) { f.lastRunDate = t; }},
      {"imported", [](NetMailFigures& f, std::string_view t) { f.importedLine = t; }},
      {"routed", [](NetMailFigures& f, std::string_view t) { f.routedLine = t; }},
      {"rejected", [](NetMailFigures& f, std::string_view t) { f.rejectedLine = t; }},
      {"passed on", [](NetMailFigures& f, std::string_view t) { f.passedOnLine = t; }},
      {"total", [](NetMailFigures& f, std::string_view t) { f.lastRunTotal = t; }},
  };
  const std::string hostile = "\x1b]0;x\x07 3 Messages\x01\x1f\x7f\x9b";
  const std::string shown = " ]0;x  3 Messages   \x9b";
  for (const auto& field : fields) {
    for (BulletinForm form : {BulletinForm::kAnsi, BulletinForm::kPlain}) {
      NetMailFigures given, expected;
      field.set(given, hostile);
      field.set(expected, shown);
      EXPECT_EQ(netMailBulletinText(form, given, kCentredName),
                netMailBulletinText(form, expected, kCentredName))
          << field.field;
    }
  }
}

// The date is centred on the text its field takes: up to a zero byte.
TEST(NetMailText, ADateEndsAtItsZeroByteBeforeItIsCentred) {
  NetMailFigures figures;
  figures.lastRunDate = std::string_view("Sat Dec 19\0 03:00", 17);
  const std::string plain = netMailBulletinText(BulletinForm::kPlain, figures, kCentredName);
  EXPECT_NE(plain.find(cp437("║     ") + std::string(16, ' ') + "Sat Dec 19" +
                       std::string(16, ' ') + cp437("      ║\n")),
            std::string::npos);
}

TEST(NetMailText, TheCentredBbsNameStandsAsConfigured) {
  const std::string name = "   \x1b[5mBlink\x1b[0m    ";
  const std::string ansi = netMailBulletinText(BulletinForm::kAnsi, {}, name);
  EXPECT_NE(ansi.find(name + "*"), std::string::npos);
}

}  // namespace
}  // namespace kestrel
