// The download tally kept from run to run in "kestally.dat", and the
// resume marker in "kestrel.dat" that says where the previous run ended.
//
// A first run ("kestally.dat" missing) creates "kestally.dat" and tallies
// every caller. A later run tallies only the callers after the marker
// caller into the working copy "kestally.new"; "kestally.dat" is not
// touched until the downloads bulletin puts the working copy in its place,
// changing the marker with it (resume_marker.h).
#ifndef KESTREL_KESTREL_DOWNLOAD_TALLY_H_
#define KESTREL_KESTREL_DOWNLOAD_TALLY_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "kestrel/tally_table.h"
#include "common/status.h"

namespace kestrel {

struct RunState;

// The tally's part of the run state.
struct DownloadTally {
  bool firstRun = false;     // "kestally.dat" did not exist at the start
  bool tallyActive = false;  // download lines are tallied only while set
  int32_t downloadTotal = 0;
  bool totalSummed = false;

  // The working tally, kept in memory during the pass and written out in
  // full at its end (before it is sorted and listed).
  TallyTable table;
  // The working tally or the new marker could not be written, or the
  // tally could not be put in place: the marker must not be stored.
  bool commitFailed = false;
  // The new marker is staged and waits for storeResumeMarker.
  bool markerStaged = false;
};

// Chooses the working tally file: a later run reads "kestally.dat" and
// creates "kestally.new"; a first run creates "kestally.dat". Sets
// firstRun and tallyActive. An open failure of "kestally.new" or of a new
// "kestally.dat" (Output), or an existing "kestally.dat" that cannot be
// read (Input), is returned for the open-failure stop.
Status prepareDownloadTally(RunState& state);
// Settles a marker staged by an interrupted run, then sets
// state.resumeMarkerText from "kestrel.dat" (empty when missing).
void readResumeMarker(RunState& state);
// Called by the classifier for every line holding "  Downloaded ".
void tallyDownloadLine(RunState& state, std::string_view line);
// Puts the new resume marker (state.lastCallerNumberText) in place. When
// the tally could not be stored, nothing is stored either (the failure was
// reported already) and the answer is true. False when "kestrel.dat"
// could not be written.
bool storeResumeMarker(RunState& state);

// Adds the working tally's counts to the download total unless that was
// done already in this run.
void sumDownloadTotalOnce(DownloadTally& tally);

// The file name of a download line: after its last backslash, up to a
// blank, the line end or a zero byte, at most 13 characters. None when
// the line holds no backslash.
std::optional<std::string_view> downloadedFileName(std::string_view line);

}  // namespace kestrel

#endif
