// The resume marker file "kestrel.dat" (one DOS text line: the caller
// number text of the last caller record that the tally has seen), and
// the commit that changes it together with the tally "kestally.dat".
//
// The two files cannot be replaced in one step, so a new marker is staged
// before the tally is replaced, and finished after:
//   1. "kestrel.chk" receives the fingerprint (size and checksum) of the
//      new tally, flushed to disk;
//   2. "kestrel.new" receives the new marker, flushed to disk;
//   3. the new tally replaces "kestally.dat" (done by the caller);
//   4. "kestrel.new" is renamed to "kestrel.dat"; "kestrel.chk" goes.
// A run stopped anywhere leaves either no staged marker, or one that the
// next run's recoverPendingMarker settles by what is on disk: when
// "kestally.dat" is the tally of the fingerprint, step 3 happened and the
// staged marker is put in place; otherwise the old marker still belongs
// to the old tally and the staged files are removed.
#ifndef KESTREL_KESTREL_RESUME_MARKER_H_
#define KESTREL_KESTREL_RESUME_MARKER_H_

#include <string>
#include <string_view>

namespace kestrel {

// The first line of the marker file at path, at most 50 characters,
// without its line end. Empty when the file is missing.
std::string readMarkerText(const std::string& path);

// Writes the marker file directly (flushed, renamed into place).
bool writeMarkerFile(std::string_view markerText);

// The fingerprint of a tally file's bytes as "kestrel.chk" holds it.
std::string tallyFingerprint(std::string_view tallyBytes);

// Steps 1 and 2. False when either file could not be written in full;
// nothing is then left staged.
bool stagePendingMarker(std::string_view markerText, std::string_view newTallyBytes);
// Step 4. False when the rename failed (the staged files stay, and the
// next run settles them).
bool finishPendingMarker();
// Removes the staged files, the marker first.
void discardPendingMarker();

// Settles a marker staged by an earlier run (see above). Returns the path
// that holds this run's marker: "kestrel.dat", or "kestrel.new" when it
// belongs to the tally but could not be renamed into place.
std::string recoverPendingMarker();

}  // namespace kestrel

#endif
