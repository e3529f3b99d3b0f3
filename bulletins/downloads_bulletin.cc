#include "bulletins/downloads_bulletin.h"

#include "bulletins/run_state.h"

namespace kestrel {

// Not built yet.
Status writeDownloadsBulletin(RunState&, std::string_view) { return Status::ok(); }

}  // namespace kestrel
