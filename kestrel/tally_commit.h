// The commit that changes the tally "kestally.dat", the resume marker
// "kestrel.dat" and the resume position "kestrel.pos" together, first
// runs and later runs alike.
//
// Three files cannot be replaced in one step, so the new marker and
// position are staged before the tally is replaced, and finished after:
//   1. "kestrel.chk" receives the fingerprint (size and checksum) of the
//      new tally, flushed to disk;
//   2. "kestrel.pos.new", "kestrel.pas.new", "kestrel.bul.new" and
//      "kestrel.new" receive the new position, pass state (pass_state.h),
//      downloads bulletin's record (bulletin_record.h) and marker, each
//      flushed to disk; before the pass state, the uploads rows files it
//      names are flushed to disk (uploads_rows.h): rows appended to the
//      kept files, or new files under their waiting names
//      ("kestrel.ura.new", "kestrel.urp.new");
//   3. the working tally "kestally.new" (whole and flushed before step 1)
//      is renamed over "kestally.dat" (a run that changed no byte of the
//      tally skips this: "kestally.dat" is the tally of the fingerprint
//      already, so a stop after step 2 settles as one after step 3);
//   4. "kestrel.pos.new", the waiting rows files, "kestrel.pas.new",
//      "kestrel.bul.new", "kestrel.run.new" (when the board keeps a
//      history) and "kestrel.new" are put in place, then "kestrel.chk" is
//      removed, and the rows files that the pass state in place does not
//      name.
// "kestrel.run.new" is staged between steps 2 and 3 (stageRuns): the runs
// that wait for the history, this one last. It is put in place with the
// marker or discarded with it, so a run's record exists exactly when its
// tally was committed. A "kestrel.run" that does not read back whole
// holds only its intact runs in the staged file (intactRuns,
// run_record_reader.h), and in step 4 it is renamed aside
// ("kestrel.run.damaged", state_files.h) just before the staged file is
// put in its place: a stop before the rename leaves it to be set aside by
// the next run's settling, one after it a missing "kestrel.run" that the
// staged file replaces, so the damaged bytes are set aside once and the
// intact runs wait once.
// A run stopped anywhere leaves either nothing staged, or files that the
// next run's recoverCommit settles by what is on disk: when "kestally.dat"
// is the tally of the fingerprint, step 3 happened and what is staged is
// put in place; otherwise the old marker and position still belong to the
// old tally and the staged files are removed.
//
// Every file here, the working copy included, is written whole under an
// unpredictable temporary name and renamed to its fixed name
// (writeFileAtomically), so none is ever seen in part or written through
// a link that somebody else planted at the fixed name. The one exception
// is a kept rows file that a night appends to: it is written in place
// after the valid part that the pass state in place names, which no
// stop can change (uploads_rows.h).
#ifndef KESTREL_KESTREL_TALLY_COMMIT_H_
#define KESTREL_KESTREL_TALLY_COMMIT_H_

#include <memory>
#include <string>
#include <string_view>

#include "kestrel/pass_state.h"
#include "kestrel/resume_position.h"
#include "kestrel/uploads_rows.h"
#include "platform/files.h"
#include "platform/result.h"
#include "platform/status.h"

namespace kestrel {

// The fingerprint of a tally file's bytes as "kestrel.chk" holds it.
std::string tallyFingerprint(std::string_view tallyBytes);

// Writes the working tally "kestally.new" in full, flushed to disk. A
// failure is its write failure, with the reason.
Status saveWorkingTally(std::string_view tallyBytes);

// Steps 1 and 2. A file that could not be written in full is its own
// write failure ("kestrel.chk", "kestrel.pos.new", "kestrel.pas.new",
// "kestrel.bul.new", "kestrel.new"), with the reason; nothing is then
// left staged. fingerprint is tallyFingerprint() of the new tally.
// passState is the pass state with its rows files (uploads_rows.h); none
// stages the file of a run that keeps no state. A rows file that cannot
// be flushed is its write failure. bulletinRecord is the downloads
// bulletin's record as encoded (empty: none, every form is written next
// time).
Status stageCommit(std::string_view fingerprint, std::string_view markerText,
                   const ResumePosition& position, KeptPassState* passState = nullptr,
                   std::string_view bulletinRecord = {});
// Opens "kestrel.run.new" and copies what "kestrel.run" holds into it
// (only its intact runs when it does not read back whole): the run's own
// record is written after that as the pass goes. A failure
// is the write failure of "kestrel.run" (or its read failure); a dropped
// file leaves nothing.
Result<std::unique_ptr<OutputFile>> openStagedRuns();
// Puts the staged file, finished, under "kestrel.run.new". On a failure
// nothing of it is left, and the failure is the write failure of
// "kestrel.run".
Status stageRuns(OutputFile& staged);
// Step 3: the working copy's bytes replace "kestally.dat" whole (a link
// of the user's own there is followed: its target is replaced and the
// link stays), then the working copy goes. A failure is the tally's open
// failure (Output), with the reason: what is staged stays, and the next
// run settles it (a rename whose directory flush failed may have
// happened after all).
Status putTallyInPlace();
// Step 4, the same way for each staged file in turn. A failure is the
// open failure (Output) of the kept file that could not be replaced
// ("kestrel.pos", "kestrel.run" or "kestrel.dat", or the name a damaged
// "kestrel.run" was to be set aside under), with the reason; the staged
// files stay for the next run. *setAside (when given) receives the name
// a damaged "kestrel.run" was set aside under; it is left as it is when
// none was.
Status finishCommit(std::string* setAside = nullptr);
// The kept files a commit replaces may be links of the user's own, never
// another user's: such a link is the open failure (Output) of that file,
// and stops the run before anything is read through it.
Status checkKeptLinks();
// Removes the staged files, the fingerprint last.
void discardStaged();

// Settles what an earlier run left staged (see above), before anything
// reads the marker or the position. A stop: the tally or the fingerprint
// failed to read, or what belongs in place could not be put there.
// *setAside as finishCommit's.
Status recoverCommit(std::string* setAside = nullptr);

}  // namespace kestrel

#endif
