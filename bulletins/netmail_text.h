// The text of the net-mail bulletin: a double-line box with the BBS name,
// the date of the last successful net-mail transfer and its figures.
#ifndef KESTREL_BULLETINS_NETMAIL_TEXT_H_
#define KESTREL_BULLETINS_NETMAIL_TEXT_H_

#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"

namespace kestrel {

// What the bulletin shows of the net-mail log: lines of the log less
// their line ends, all caller text.
struct NetMailFigures {
  std::string_view lastRunDate;  // centred in 42 columns here
  std::string_view importedLine;
  std::string_view routedLine;
  std::string_view rejectedLine;
  std::string_view passedOnLine;
  std::string_view lastRunTotal;
};

// The bytes of one form, code page 437, with "\n" for each line end (the
// text-mode file turns it into CR LF). centredBbsName is the BBS name as
// centred in 25 columns, written as it stands. A value wider than its
// field is printed whole and pushes the right border outwards.
std::string netMailBulletinText(BulletinForm form, const NetMailFigures& figures,
                                std::string_view centredBbsName);

}  // namespace kestrel

#endif
