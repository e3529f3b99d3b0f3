// What the history bulletins (top_list_text.h, activity_text.h) share:
// the period they cover, their 78-column box with a centred heading, the
// dates as MM-DD-YY, and the bars of their charts.
#ifndef KESTREL_BULLETINS_HISTORY_BOX_H_
#define KESTREL_BULLETINS_HISTORY_BOX_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"

namespace kestrel {

// The periods that a history bulletin can cover.
enum class HistoryPeriodKind { kWeek, kMonth, kYear, kAllTime };

// A period and the days it runs from and to, both included. The dates
// must be valid calendar dates.
struct HistoryPeriod {
  HistoryPeriodKind kind = HistoryPeriodKind::kMonth;
  std::chrono::year_month_day first;
  std::chrono::year_month_day last;
};

// The words of a period: " OF THE MONTH" after a title, "the month" in a
// phrase, "Month Total" on a totals row.
struct PeriodWords {
  std::string_view title;
  std::string_view phrase;
  std::string_view total;
};
const PeriodWords& periodWords(HistoryPeriodKind kind);

// Columns between the two borders of the box.
constexpr size_t kHistoryBoxInside = 76;

// "MM-DD-YY", as the caller log writes its dates.
std::string historyDate(const std::chrono::year_month_day& date);
// "MM-DD-YY to MM-DD-YY".
std::string historyDateSpan(const std::chrono::year_month_day& first,
                            const std::chrono::year_month_day& last);

// The ANSI colours of a history bulletin's heading: SGR sequences.
struct HeadingColours {
  std::string_view opening;  // before the top border: bold and the frame colour
  std::string_view frame;
  std::string_view title;
  std::string_view text;  // the BBS name and the dates
};

// The box's top border and three centred lines: the title, the BBS name
// centred in 25 columns between two stars (a longer name whole), and
// dates. The BBS name is written as configured; a zero byte ends it. The
// ANSI form moves the cursor where the plain form has blanks. A line
// wider than the box pushes its right border outwards.
void appendHistoryHeading(std::string& out, BulletinForm form, const HeadingColours& colours,
                          std::string_view title, std::string_view bbsName, std::string_view dates);

// A bar of count against largest in width columns, in code page 437: full
// blocks, and a left half block for an odd half column. Any count above
// zero shows at least a half block; largest fills the width. A count of
// zero or less, or a largest of zero or less, has no bar.
std::string historyBar(int32_t count, int32_t largest, size_t width);

}  // namespace kestrel

#endif
