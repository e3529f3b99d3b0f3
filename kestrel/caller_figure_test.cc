#include "kestrel/caller_figure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/plain_console.h"
#include "console/screen_model.h"

namespace kestrel {
namespace {

using Numbers = std::vector<std::string>;

// The lines a plain console prints for numbers shown one after the other
// on the status row, followed by a text written where the cursor stands.
std::vector<std::string> printedLines(const Numbers& numbers, bool throughFigure) {
  std::vector<std::string> lines;
  PlainConsole console([&](std::string_view l, PlainStream) { lines.emplace_back(l); }, nullptr);
  writeAt(console, 5, kStatusRow, "Processing Caller ");
  {
    CallerFigure figure(console, 23, kStatusRow);
    for (const std::string& number : numbers) {
      if (throughFigure) {
        figure.show(number);
      } else {
        console.moveTo(23, kStatusRow);
        console.writeProgress("#" + number);
      }
    }
  }
  console.write("|after");
  console.flush();
  return lines;
}

Numbers counting(int from, int to) {
  Numbers numbers;
  for (int n = from; n <= to; ++n) numbers.push_back(std::to_string(n));
  return numbers;
}

Numbers operator+(Numbers a, const Numbers& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A plain console draws a noted figure lazily; what it prints must be
// what writing every number would print, shorter numbers over longer
// ones, odd bytes and the cursor included.
TEST(CallerFigure, PrintsWhatWritingEveryNumberPrints) {
  const struct {
    const char* name;
    Numbers numbers;
  } cases[] = {
      {"none", {}},
      {"one", {"7"}},
      {"shrinking past a stride", counting(1, 5000) + Numbers{"7"}},
      {"ending on a stride", counting(99990, 99990 + 4095)},
      {"a long number, then a short one", counting(1, 10) + Numbers{std::string(50, '9'), "3"}},
      {"a bell", counting(1, 5000) + Numbers{"12\a3"} + counting(1, 5000)},
      {"a carriage return", counting(5000, 9000) + Numbers{"1\r2"} + Numbers{"4"}},
      {"a blank and a high byte", Numbers{"1 2", "9"} + counting(1, 4097) + Numbers{"\xb0"}},
      {"too long for the row", counting(1, 5000) + Numbers{std::string(60, '8'), "1"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printedLines(c.numbers, true), printedLines(c.numbers, false)) << c.name;
}

}  // namespace
}  // namespace kestrel
