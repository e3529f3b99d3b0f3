#include "history/name_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

using Counts = std::vector<std::pair<std::pair<std::string, std::string>, int64_t>>;

// Enough names for the tables to grow several times, some of them
// counted in several months of two years and taken in two parts, counted
// against a map of the test's own.
TEST(NameCounts, GiveEveryPeriodsCountsInOrderAcrossTheirGrowth) {
  const char* months[] = {"2001-12", "2002-01", "2001-11", "2002-01"};
  for (const int parts : {1, 2}) {
    SCOPED_TRACE(parts);
    NamePool names;
    NameCounts counts;
    std::map<std::pair<std::string, std::string>, int64_t> model;
    Counts taken;
    size_t firstPart = 0;
    const auto take = [&] {
      counts.takeEach(names, names.order(),
                      [&](std::string_view period, std::string_view name, int64_t count) {
                        taken.push_back({{std::string(period), std::string(name)}, count});
                      });
      names.clear();
    };
    for (int event = 0; event < 20000; ++event) {
      const std::string name =
          "N" + std::to_string(event * 7919 % 6001) + (event % 3 ? "" : "\x8e");
      const std::string month = months[event % 4];
      counts.add(month, names.idOf(name));
      for (const std::string& period : {month, month.substr(0, 4), std::string()})
        ++model[{period, name}];
      if (parts == 2 && event == 9000) {
        take();
        firstPart = taken.size();
      }
    }
    EXPECT_GT(counts.size(), 4000u);
    take();
    EXPECT_EQ(counts.size(), 0u);
    // Taken in two parts, a name's counts come twice; added up, they are
    // the model's; each part is in the order of periods and names.
    std::map<std::pair<std::string, std::string>, int64_t> added;
    for (const auto& [key, count] : taken) added[key] += count;
    EXPECT_EQ(added, model);
    const auto second = taken.begin() + static_cast<long>(firstPart);
    EXPECT_TRUE(std::is_sorted(taken.begin(), second));
    EXPECT_TRUE(std::is_sorted(second, taken.end()));
  }
}

}  // namespace
}  // namespace kestrel
