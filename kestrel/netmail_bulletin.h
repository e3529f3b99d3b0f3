// The net-mail bulletin: the last successful net-mail transfer, from the
// net-mail activity log.
#ifndef KESTREL_KESTREL_NETMAIL_BULLETIN_H_
#define KESTREL_KESTREL_NETMAIL_BULLETIN_H_

#include "board/status.h"

namespace kestrel {

struct RunState;

// Reads the log of configuration line 11 once, from its first line to its
// end, showing the line number on row 13, and writes the plain form to
// state.plainNetMail and the ANSI form to state.ansiNetMail, whichever is
// open. The files are left open for the shutdown. When the log cannot be
// opened nothing is written and the result names line 11 and Input.
Status writeNetMailBulletin(RunState& state);

}  // namespace kestrel

#endif
