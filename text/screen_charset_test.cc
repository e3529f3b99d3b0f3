#include "text/screen_charset.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(ScreenCharset, OnlyACodePage437LocaleKeepsTheBytes) {
  static const struct {
    const char *lcAll, *lcCtype, *lang;
    bool codePage437;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},  // no locale at all: UTF-8
      {"", "", "", false},                 // set but empty is unset
      {nullptr, nullptr, "C", false},      // C is not code page 437
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, "en_US.CP437", true},
      {nullptr, nullptr, "de_DE.ibm-437@euro", true},
      {nullptr, "C.IBM437", "en_US.UTF-8", true},  // LC_CTYPE before LANG
      {"C.UTF-8", "C.CP437", nullptr, false},      // LC_ALL before both
      {"", nullptr, "xx.437", true},               // an empty LC_ALL is skipped
      {nullptr, nullptr, "en_US.CP4370", false},
      {nullptr, nullptr, "cp437", false},  // no character set part
  };
  for (const auto& c : cases) {
    EXPECT_EQ(localeIsCodePage437(c.lcAll, c.lcCtype, c.lang), c.codePage437)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace kestrel
