// The net-mail bulletin: the last successful net-mail transfer, from the
// net-mail activity log.
#ifndef KESTREL_BULLETINS_NETMAIL_BULLETIN_H_
#define KESTREL_BULLETINS_NETMAIL_BULLETIN_H_

#include "common/status.h"

namespace kestrel {

struct RunState;

// Reads the log of configuration line 11 and writes the open forms.
Status writeNetMailBulletin(RunState& state);

}  // namespace kestrel

#endif
