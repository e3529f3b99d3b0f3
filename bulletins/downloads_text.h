// The text of the downloads bulletin: the download tally listed as file
// name and times in four columns, under a title and above a footer with
// the period end date and the download total.
#ifndef KESTREL_BULLETINS_DOWNLOADS_TEXT_H_
#define KESTREL_BULLETINS_DOWNLOADS_TEXT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "board/tally_record.h"
#include "bulletins/bulletin_form.h"

namespace kestrel {

// One form of the bulletin, in code page 437 with "\n" line ends: the
// header, a cell per record in the order given (four a row), the filler
// of a partly filled last row, and the footer with the date and the total.
// A name wider than its 12 columns and a number wider than 5 widen their
// field.
std::string downloadsBulletinText(BulletinForm form, std::span<const TallyRecord> records,
                                  std::string_view periodEndDate, int32_t downloadTotal);

// Every fixed line of one form (header, cells, fillers, footer) as the
// text above takes them: what, besides the records, the date and the
// total, the form's bytes depend on.
std::string downloadsTextLayout(BulletinForm form);

}  // namespace kestrel

#endif
