/*
 * Builds one top list as code page 437 text. The kLists entry for the list and the colour or plain
 * half of it for the form supply each line, and the heading, the ranked rows, the period's total
 * and the bottom border are appended to one string in that order. Templates are written in UTF-8
 * and go through cp437 before values are put in, so bytes from the log are never converted. In the
 * ANSI form each line relies on the border colour that the line above left switched on, so the
 * order of the parts matters for colour as well as for layout.
 */
#include "bulletins/top_list_text.h"

#include <algorithm>

#include "bulletins/bulletin_fields.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

// Must stay equal to the %-26s of the row templates: 26 columns and a blank on each side fill the
// 28 columns that the rules draw.
constexpr size_t kBarWidth = 26;

// The lines of one form of one list. row takes the rank, the name, the
// count and the bar; totals the label and the period's total.
struct FormLines {
  HeadingColours colours;  // empty in the plain form
  std::string_view rule;   // under the heading, with the column names
  std::string_view row;
  std::string_view totalsRule;
  std::string_view totals;
  std::string_view bottom;
};

// Both structs are filled by position in kLists, and nearly every field is a string_view, so two
// swapped lines would still compile and only show up in the printed bulletin.
struct ListLines {
  std::string_view title;        // before the period's words
  std::string_view totalsLabel;  // before the period's phrase
  FormLines ansi;
  FormLines plain;
};

// With a blank on each side the fields take 5, 32, 8 and 28 columns; five borders bring the line
// to 78. A changed width needs the same change in every rule.
constexpr std::string_view kPlainRow = "│ %3d │ %-30s │ %6d │ %-26s │\n";
// The ANSI lists use this line too, although it sets no colour: a row ends by switching back to
// the border colour, and so does the line with the column names, which covers a list without rows.
constexpr std::string_view kPlainTotalsRule =
    "╞═════╧════════════════════════════════╪════════╪════════════════════════════╡\n";
// The label spans the rank and name columns: 3 + 30, and 3 for the border between them with its
// blanks, give 36.
constexpr std::string_view kPlainTotals = "│ %-36s │ %6d │                            │\n";
// The ANSI lists spell out their own bottom line because theirs has to end with the colour reset.
constexpr std::string_view kPlainBottom =
    "╘══════════════════════════════════════╧════════╧════════════════════════════╛\n";

// clang-format off
constexpr ListLines kLists[] = {
    {"TOP DOWNLOADS", "All downloads of ",
     {{"\x1b[0;1;31m", "\x1b[31m", "\x1b[33m", "\x1b[37m"},
      "╞[\x1b[36mNo.\x1b[31m]╤[\x1b[36mFile Name\x1b[31m]═════════════════════╤═[\x1b[36mTimes\x1b[31m]╤════════════════════════════╡\n",
      "│\x1b[37m %3d \x1b[31m│\x1b[36m %-30s \x1b[31m│\x1b[33m %6d \x1b[31m│\x1b[33m %-26s \x1b[31m│\n",
      kPlainTotalsRule,
      "│\x1b[33m %-36s \x1b[31m│\x1b[33m %6d \x1b[31m│\x1b[28C│\n",
      "╘══════════════════════════════════════╧════════╧════════════════════════════╛\x1b[0m\n"},
     {{}, "╞[No.]╤[File Name]═════════════════════╤═[Times]╤════════════════════════════╡\n",
      kPlainRow, kPlainTotalsRule, kPlainTotals, kPlainBottom}},
    {"TOP CALLERS", "All calls of ",
     {{"\x1b[0;1;34m", "\x1b[34m", "\x1b[33m", "\x1b[37m"},
      "╞[\x1b[36mNo.\x1b[34m]╤[\x1b[36mCaller\x1b[34m]════════════════════════╤═[\x1b[36mCalls\x1b[34m]╤════════════════════════════╡\n",
      "│\x1b[37m %3d \x1b[34m│\x1b[36m %-30s \x1b[34m│\x1b[32m %6d \x1b[34m│\x1b[32m %-26s \x1b[34m│\n",
      kPlainTotalsRule,
      "│\x1b[33m %-36s \x1b[34m│\x1b[32m %6d \x1b[34m│\x1b[28C│\n",
      "╘══════════════════════════════════════╧════════╧════════════════════════════╛\x1b[0m\n"},
     {{}, "╞[No.]╤[Caller]════════════════════════╤═[Calls]╤════════════════════════════╡\n",
      kPlainRow, kPlainTotalsRule, kPlainTotals, kPlainBottom}},
    {"TOP UPLOADERS", "All uploads of ",
     {{"\x1b[0;1;32m", "\x1b[32m", "\x1b[31m", "\x1b[37m"},
      "╞[\x1b[33mNo.\x1b[32m]╤[\x1b[33mUploader\x1b[32m]══════════════════════╤═[\x1b[33mFiles\x1b[32m]╤════════════════════════════╡\n",
      "│\x1b[37m %3d \x1b[32m│\x1b[33m %-30s \x1b[32m│\x1b[31m %6d \x1b[32m│\x1b[31m %-26s \x1b[32m│\n",
      kPlainTotalsRule,
      "│\x1b[31m %-36s \x1b[32m│\x1b[31m %6d \x1b[32m│\x1b[28C│\n",
      "╘══════════════════════════════════════╧════════╧════════════════════════════╛\x1b[0m\n"},
     {{}, "╞[No.]╤[Uploader]══════════════════════╤═[Files]╤════════════════════════════╡\n",
      kPlainRow, kPlainTotalsRule, kPlainTotals, kPlainBottom}},
};
// clang-format on

int32_t largestCount(std::span<const RankedName> shown) {
  // Starting at 0 gives an empty list a defined result.
  int32_t largest = 0;
  for (const RankedName& entry : shown) largest = std::max(largest, entry.count);
  return largest;
}

// Takes only the rows to be shown, so a count beyond the row limit has no part in the scale of the
// bars.
void appendRows(std::string& out, const FormLines& lines, std::span<const RankedName> shown) {
  const std::string row = cp437(lines.row);
  const int32_t largest = largestCount(shown);
  int32_t rank = 0;
  for (size_t at = 0; at < shown.size(); ++at) {
    // A tie keeps the rank above it, and the next different count takes its position in the list:
    // 143, 100, 27, 27, 1 are ranked 1, 2, 3, 3, 5. Equal counts must therefore stand next to each
    // other.
    if (at == 0 || shown[at].count != shown[at - 1].count) rank = static_cast<int32_t>(at + 1);
    // The name goes in as caller text, whose control bytes become blanks; the bar is made here and
    // is marked as configured text instead.
    appendFields(out, row,
                 {rank, shown[at].name, shown[at].count,
                  Field::asConfigured(historyBar(shown[at].count, largest, kBarWidth))});
  }
}

}  // namespace

std::string topListBulletinText(BulletinForm form, TopListBulletin list,
                                const TopListHeading& heading, std::span<const RankedName> ranked) {
  // The enumerator is the index, so kLists must keep the order of TopListBulletin: downloads,
  // callers, uploaders.
  const ListLines& text = kLists[static_cast<size_t>(list)];
  const FormLines& lines = form == BulletinForm::kAnsi ? text.ansi : text.plain;
  const PeriodWords& words = periodWords(heading.period.kind);
  std::string out;
  // The title ends without a blank, so the period's words have to bring their own; totalsLabel
  // below does end with one.
  appendHistoryHeading(out, form, lines.colours, std::string(text.title) + std::string(words.title),
                       heading.bbsName, historyDateSpan(heading.period.first, heading.period.last));
  out += cp437(lines.rule);
  // first() must not be asked for more rows than there are, hence the smaller of the two numbers.
  appendRows(out, lines, ranked.first(std::min(ranked.size(), kTopListRows)));
  out += cp437(lines.totalsRule);
  // The total is the caller's figure, not a sum of the rows: eleven callers may have 55 calls
  // between them while the period had 57.
  appendFields(out, cp437(lines.totals),
               {std::string(text.totalsLabel) + std::string(words.phrase), heading.total});
  out += cp437(lines.bottom);
  return out;
}

}  // namespace kestrel
