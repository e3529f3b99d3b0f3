// The two forms of the net-mail bulletin: a double-line box with the BBS
// name, the date of the last successful transfer and its figures.
#ifndef KESTREL_KESTREL_NETMAIL_FORMS_H_
#define KESTREL_KESTREL_NETMAIL_FORMS_H_

#include <string>
#include <string_view>

#include "kestrel/netmail_capture.h"

namespace kestrel {

// The bytes of each form, code page 437, with "\n" for each line end (the
// text-mode file turns it into CR LF). centredBbsName is the BBS name as
// centred in 25 columns; the run date is centred in 42 here. A value wider
// than its field is printed whole and pushes the right border outwards.
std::string plainNetMailForm(const NetMailCapture& capture, std::string_view centredBbsName);
std::string ansiNetMailForm(const NetMailCapture& capture, std::string_view centredBbsName);

}  // namespace kestrel

#endif
