/*
 * Builds pieces of a framed box in code page 437: its heading, the dates shown in it and the bars
 * that compare counts. The heading is a top border and three centred lines, which all pass through
 * appendCentredLine so that the plain and ANSI forms share their columns. It ends without a bottom
 * border, leaving the box open for further lines.
 */
#include "bulletins/history_box.h"

#include "bulletins/bulletin_fields.h"
#include "text/centred.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

constexpr size_t kCentredNameWidth = 25;

// Indexed by the numeric value of HistoryPeriodKind, so the rows must keep the order of its
// enumerators.
constexpr PeriodWords kPeriodWords[] = {
    {" OF THE WEEK", "the week", "Week Total"},
    {" OF THE MONTH", "the month", "Month Total"},
    {" OF THE YEAR", "the year", "Year Total"},
    {" OF ALL TIME", "all time", "All-Time Total"},
};

// Blanks the ANSI form skips with the cursor. "\x1b[0C" would move one
// column, so a run of none writes nothing.
std::string cursorForward(size_t columns) {
  return columns == 0 ? std::string() : fillFields("\x1b[%dC", {static_cast<int32_t>(columns)});
}

void appendCentredLine(std::string& out, BulletinForm form, const HeadingColours& colours,
                       std::string_view colour, std::string_view text) {
  // Both forms start from the same centred line. The ANSI form measures the blanks on each side of
  // the text and skips them with the cursor, then restores the frame colour before the closing
  // bar.
  const std::string line = centreText(text, kHistoryBoxInside);
  const size_t left = line.find(text);
  const size_t right = line.size() - left - text.size();
  out += cp437("│");
  if (form == BulletinForm::kPlain) {
    out += line;
  } else {
    out.append(cursorForward(left)).append(colour).append(text);
    out.append(cursorForward(right)).append(colours.frame);
  }
  out += cp437("│\n");
}

}  // namespace

const PeriodWords& periodWords(HistoryPeriodKind kind) {
  return kPeriodWords[static_cast<size_t>(kind)];
}

std::string historyDate(const std::chrono::year_month_day& date) {
  // The remainder takes the sign of the year, so a negative one is moved up by 100 below: 1993
  // gives 93, and -5 gives 95.
  const int32_t year = static_cast<int32_t>(date.year()) % 100;
  return fillFields("%02d-%02d-%02d", {static_cast<int32_t>(static_cast<unsigned>(date.month())),
                                       static_cast<int32_t>(static_cast<unsigned>(date.day())),
                                       year < 0 ? year + 100 : year});
}

std::string historyDateSpan(const std::chrono::year_month_day& first,
                            const std::chrono::year_month_day& last) {
  return historyDate(first) + " to " + historyDate(last);
}

void appendHistoryHeading(std::string& out, BulletinForm form, const HeadingColours& colours,
                          std::string_view title, std::string_view bbsName,
                          std::string_view dates) {
  if (form == BulletinForm::kAnsi) out += colours.opening;
  out += cp437("╒") + std::string(kHistoryBoxInside, cp437("═")[0]) + cp437("╕\n");
  appendCentredLine(out, form, colours, colours.title, title);
  const std::string name = "*" + centreText(fieldText(bbsName), kCentredNameWidth) + "*";
  appendCentredLine(out, form, colours, colours.text, name);
  appendCentredLine(out, form, colours, colours.text, dates);
}

// Measures the bar in half characters and rounds up, so that even the smallest positive count
// shows half a block. With count 1, largest 3 and width 10, (1 * 20 + 2) / 3 is 7 halves: three
// full blocks and a half one. A count equal to largest fills the width, and a greater one would
// exceed it.
std::string historyBar(int32_t count, int32_t largest, size_t width) {
  // Also keeps a largest of zero away from the division below.
  if (count <= 0 || largest <= 0) return {};
  const int64_t halves = 2 * static_cast<int64_t>(width);
  // The product is taken in 64 bits, as a large count times the halves could overflow 32.
  const int64_t shown = (int64_t{count} * halves + largest - 1) / largest;
  std::string bar(static_cast<size_t>(shown / 2), cp437("█")[0]);
  if (shown % 2 != 0) bar += cp437("▌");
  return bar;
}

}  // namespace kestrel
