// The files that say where the last run ended: the resume marker
// "kestrel.dat" (one DOS text line, the caller number text of the last
// caller record that the tally has seen) and the resume position
// "kestrel.pos" (resume_position.h).
#ifndef KESTREL_KESTREL_RESUME_MARKER_H_
#define KESTREL_KESTREL_RESUME_MARKER_H_

#include <optional>
#include <string>
#include <string_view>

#include "kestrel/resume_position.h"
#include "platform/result.h"

namespace kestrel {

// The first line of the marker file, at most 50 characters, without its
// line end; empty when the file is missing. A read that fails stops the
// run.
Result<std::string> readMarkerText();

// The marker file's bytes for a marker text.
std::string markerFileText(std::string_view markerText);

// The stored resume position; none when the file is missing or is not a
// position this version wrote (then the caller number decides, as it
// always did). A read that fails stops the run.
Result<std::optional<ResumePosition>> readResumePosition();

}  // namespace kestrel

#endif
