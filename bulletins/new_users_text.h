// The text of the new users bulletin: a header box written when the file
// is created, one row for each new user as the scan finds it, and a
// trailer box with the period and the count. "\n" stands for each line
// end.
#ifndef KESTREL_BULLETINS_NEW_USERS_TEXT_H_
#define KESTREL_BULLETINS_NEW_USERS_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"

namespace kestrel {

// The day the bulletin is made: the period runs from the first of its
// month to it.
struct NewUsersToday {
  int32_t month;
  int32_t day;
  std::string_view twoDigitYear;  // "93", "05"
};

std::string newUsersHeader(BulletinForm form);

// Puts the row of one new user in row (emptied first): the name and the
// place each filled with full stops to 33 columns (a wider one is written
// whole, without stops), then the first-call date. The values are the
// user file's texts, caller text.
void makeNewUserRow(BulletinForm form, std::string_view userName, std::string_view callingFrom,
                    std::string_view firstCall, std::string& row);

std::string newUsersTrailer(BulletinForm form, const NewUsersToday& today, int32_t newUserCount);

}  // namespace kestrel

#endif
