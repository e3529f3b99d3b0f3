// The texts of the new users bulletin in its ANSI and plain forms: a
// header box written when the file is created, one row for each new
// user as the scan finds it, and a trailer box with the period and the
// count. "\n" stands for each line end.
#ifndef KESTREL_KESFRESH_NEW_USERS_BULLETIN_H_
#define KESTREL_KESFRESH_NEW_USERS_BULLETIN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"
#include "kesfresh/new_user_selection.h"

namespace kestrel {

std::string newUsersHeader(BulletinForm form);

// Puts the row of one new user in row (emptied first): the name and the
// place each filled with full stops to 33 columns, then the first-call
// date. The values are the user file's bytes as they stand.
void makeNewUserRow(BulletinForm form, std::string_view userName, std::string_view callingFrom,
                    std::string_view firstCall, std::string& row);

// The period from the first of today's month to today, and the count.
std::string newUsersTrailer(BulletinForm form, const CalendarDate& today, int32_t newUserCount);

}  // namespace kestrel

#endif
