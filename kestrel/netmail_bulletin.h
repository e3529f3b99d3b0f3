// The net-mail bulletin: the last successful net-mail transfer, from the
// net-mail activity log.
#ifndef KESTREL_KESTREL_NETMAIL_BULLETIN_H_
#define KESTREL_KESTREL_NETMAIL_BULLETIN_H_

#include "console/console.h"
#include "kestrel/bulletin_pair.h"
#include "kestrel/netmail_capture.h"
#include "kestrel/run_configuration.h"
#include "platform/status.h"

namespace kestrel {

// Reads the log of configuration line 11 once, from its first line to its
// end, showing the line number on row 13, and writes each open form of
// netMail. When the log cannot be opened or read nothing is written and
// the failure names line 11's path.
// With captured, what the log said is kept there for the board's history.
Status writeNetMailBulletin(BulletinPair& netMail, const RunConfiguration& configuration,
                            Console& console, NetMailCapture* captured = nullptr);

}  // namespace kestrel

#endif
