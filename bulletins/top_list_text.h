// The text of the three top-list bulletins of the board's history: the
// files downloaded most, the callers who called most and the callers who
// uploaded most in a period, ten at most, each with its count and a bar,
// above a row with the period's total.
#ifndef KESTREL_BULLETINS_TOP_LIST_TEXT_H_
#define KESTREL_BULLETINS_TOP_LIST_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"
#include "bulletins/history_box.h"

namespace kestrel {

enum class TopListBulletin { kDownloads, kCallers, kUploaders };

// Rows that a top list shows at most.
constexpr size_t kTopListRows = 10;

// One row: a file name or a caller's name as the log holds it (caller
// text), and its count.
struct RankedName {
  std::string_view name;
  int32_t count = 0;
};

// What a top list shows besides its rows.
struct TopListHeading {
  std::string_view bbsName;  // written as configured
  HistoryPeriod period;
  int32_t total = 0;  // downloads, calls or uploads of the whole period
};

// One form, code page 437 with "\n" for each line end. The rows are the
// first kTopListRows of ranked, in the order given (most first); a row
// whose count equals the one above it shares its rank. A name wider than
// its 30 columns, or a count wider than 6, pushes the right border
// outwards. Each bar is the row's count against the largest count shown.
std::string topListBulletinText(BulletinForm form, TopListBulletin list,
                                const TopListHeading& heading, std::span<const RankedName> ranked);

}  // namespace kestrel

#endif
