// The uploads bulletin's rows and summary: field widths, and caller text
// in every field of both forms.
#include "bulletins/uploads_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

namespace kestrel {
namespace {

// The short values are padded by 12 - 5 = 7, 42 - 6 = 36 and 21 - 3 = 18 blanks.
TEST(UploadsText, RowsFillTheirColumnsOrWiden) {
  EXPECT_EQ(uploadRow(BulletinForm::kPlain, "A.ZIP", "A GAME", "JOE"),
            "       A.ZIP  A GAME" + std::string(36, ' ') + "  JOE" + std::string(18, ' ') + "\n");
  // Each value is one character wider than its column, so nothing is padded and the text after it
  // moves right.
  EXPECT_EQ(
      uploadRow(BulletinForm::kAnsi, "ABCDEFGHI.ZIP", std::string(43, 'D'), std::string(22, 'N')),
      "\x1b[33mABCDEFGHI.ZIP  \x1b[31m" + std::string(43, 'D') + "  \x1b[33m" +
          std::string(22, 'N') + "\x1b[0m\n");
}

// Every value of a row and of the summary comes from the caller log.
TEST(UploadsText, CallerTextInEveryFieldIsShownWithBlanks) {
  // Escape, \x01, \x1f and \x7f each become one blank, so the length stays the same; \x82 is a
  // printable code page 437 letter and is kept.
  const std::string hostile = "\x1b[2J\x01\x1f\x7f\x82";
  const std::string shown = " [2J   \x82";
  for (BulletinForm form : {BulletinForm::kAnsi, BulletinForm::kPlain}) {
    SCOPED_TRACE(form == BulletinForm::kAnsi ? "ANSI" : "plain");
    // Only one field at a time holds the control bytes, so a failure points to the field.
    EXPECT_EQ(uploadRow(form, hostile, "D", "N"), uploadRow(form, shown, "D", "N"));
    EXPECT_EQ(uploadRow(form, "F", hostile, "N"), uploadRow(form, "F", shown, "N"));
    EXPECT_EQ(uploadRow(form, "F", "D", hostile), uploadRow(form, "F", "D", shown));
    EXPECT_EQ(uploadsSummary(form, hostile, hostile, 1), uploadsSummary(form, shown, shown, 1));
    // The explicit lengths carry the zero byte into the string; a constructor from the bare
    // literal would stop in front of it.
    EXPECT_EQ(
        uploadRow(form, std::string("A\0.ZIP", 6), std::string("D\0x", 3), std::string("N\0M", 3)),
        uploadRow(form, "A", "D", "N"))
        << "a zero byte ends each field";
  }
  const std::string summary = uploadsSummary(BulletinForm::kPlain, hostile,
                                             std::string("12-0\0"
                                                         "9-93",
                                                         8),
                                             7);
  // \x82 stands outside cp437 because alone it is not UTF-8. The second date ends at its zero byte
  // and shows as 12-0.
  EXPECT_NE(summary.find(cp437("│  UPLOADS  [2J   ") + "\x82" +
                         cp437(" to 12-0  │ NUMBER OF FILES UPLOADED --             7 │\n")),
            std::string::npos);
}

}  // namespace
}  // namespace kestrel
