// The downloads bulletin: the tally in four columns, sorted by kesorder
// on request, after which the working tally becomes "kestally.dat".
#ifndef KESTREL_BULLETINS_DOWNLOADS_BULLETIN_H_
#define KESTREL_BULLETINS_DOWNLOADS_BULLETIN_H_

#include <string_view>

#include "common/status.h"

namespace kestrel {

struct RunState;

Status writeDownloadsBulletin(RunState& state, std::string_view periodEndDate);

}  // namespace kestrel

#endif
