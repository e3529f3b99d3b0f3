#include "bulletins/netmail_bulletin.h"

#include "bulletins/run_state.h"

namespace kestrel {

// Not built yet.
Status writeNetMailBulletin(RunState&) { return Status::ok(); }

}  // namespace kestrel
