// The text of the last ten callers bulletin: a box with a centred title
// and one row for each of the ten most recent callers.
#ifndef KESTREL_BULLETINS_LAST_CALLERS_TEXT_H_
#define KESTREL_BULLETINS_LAST_CALLERS_TEXT_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"

namespace kestrel {

// Characters of the BBS name that the title keeps.
constexpr size_t kLastCallersBbsNameLimit = 25;
// Rows of the bulletin, the most recent caller first.
constexpr size_t kLastCallersRows = 10;

// One row: the user file's texts (caller text) and the day half.
struct LastCaller {
  std::string_view userName;     // shown in 22 columns, wider ones whole
  std::string_view callingFrom;  // the same
  std::string_view lastCall;     // "MM-DD-YY HH:MM" on the 12-hour clock
  std::string_view dayHalf;      // "am" or "pm"
};

// "Last Ten Callers To " and the BBS name, cut to its first 25
// characters, centred in 45 columns with the odd blank on the left.
std::string lastCallersTitle(std::string_view bbsName);

// The whole bulletin, "\n" for each line end; the title stands as given.
std::string lastCallersBulletinText(BulletinForm form, std::string_view title,
                                    std::span<const LastCaller, kLastCallersRows> callers);

}  // namespace kestrel

#endif
