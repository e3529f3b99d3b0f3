#include "text/path_parts.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(PathPartsTest, SplitsAtTheLastSlash) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  };
  const Case cases[] = {
      {"CALLERS.LOG", ".", "CALLERS.LOG"},
      {"bulletins/STATS.ANS", "bulletins", "STATS.ANS"},
      {"/srv/bbs/kestally.dat", "/srv/bbs", "kestally.dat"},
      {"/kestally.dat", "/", "kestally.dat"},
      {"out/", "out", ""},
      {"", ".", ""},
      // A backslash is an ordinary character here; the drive map turns
      // DOS paths into Linux ones before these are asked.
      {"C:\\SF\\WORK", ".", "C:\\SF\\WORK"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directoryOf(c.path), c.directory) << c.path;
    EXPECT_EQ(baseNameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace kestrel
