// The files that the programs keep between runs, all in the current
// directory of the run, and what each one is for. No output that a
// configuration names may be any of them: a bulletin written over one
// would lose the download tally or the place where the next run resumes.
#ifndef KESTREL_BOARD_STATE_FILES_H_
#define KESTREL_BOARD_STATE_FILES_H_

#include <string>

namespace kestrel {

// The download tally kept between runs.
inline constexpr const char* kTallyFile = "kestally.dat";
// The working copy of every run, which replaces the tally at its end.
inline constexpr const char* kWorkingTallyFile = "kestally.new";
// The resume marker: the caller number where the previous run ended.
inline constexpr const char* kMarkerFile = "kestrel.dat";
// The resume position: the place in the log where the previous run ended.
inline constexpr const char* kPositionFile = "kestrel.pos";
// What the caller-log pass had worked out at the resume position, so that
// the next run over the log grown reads only what is new; committed with
// the position. The second name waits with the marker.
inline constexpr const char* kPassStateFile = "kestrel.pas";
inline constexpr const char* kPendingPassStateFile = "kestrel.pas.new";
// The uploads bulletin's rows so far, ANSI and plain form, as the bulletin
// holds them: files that only grow, whose valid length the pass state
// records. A pass over the whole log makes them anew under the second
// names, which wait with the marker.
inline constexpr const char* kAnsiRowsFile = "kestrel.ura";
inline constexpr const char* kPlainRowsFile = "kestrel.urp";
inline constexpr const char* kPendingAnsiRowsFile = "kestrel.ura.new";
inline constexpr const char* kPendingPlainRowsFile = "kestrel.urp.new";
// What the downloads bulletin's files were made from and how the run
// that wrote them left them, so that a run that would write the same
// bytes leaves them as they are; committed with the tally. The second
// name waits with the marker.
inline constexpr const char* kBulletinRecordFile = "kestrel.bul";
inline constexpr const char* kPendingBulletinRecordFile = "kestrel.bul.new";
// A new marker and a new position that wait for their tally to be put in
// place.
inline constexpr const char* kPendingMarkerFile = "kestrel.new";
inline constexpr const char* kPendingPositionFile = "kestrel.pos.new";
// The runs that wait to be recorded in the board's history: committed
// with the tally, removed once the history holds them. This run's are
// staged under the second name beside the waiting marker.
inline constexpr const char* kWaitingRunsFile = "kestrel.run";
inline constexpr const char* kStagedRunsFile = "kestrel.run.new";
// A file of waiting runs that does not read back whole (damaged on the
// disk or by hand) is set aside for the operator by the commit that puts
// a staged one in place: renamed to the first of "kestrel.run.damaged",
// "kestrel.run.damaged.2", "kestrel.run.damaged.3", ... that does not
// stand, so that none set aside before is ever replaced.
inline constexpr const char* kDamagedRunsFile = "kestrel.run.damaged";
inline std::string damagedRunsFile(int number) {
  if (number <= 1) return kDamagedRunsFile;
  return std::string(kDamagedRunsFile) + "." + std::to_string(number);
}
// The fingerprint of the tally that the waiting marker belongs to.
inline constexpr const char* kMarkerCheckFile = "kestrel.chk";
// The lock that one kestrel run at a time holds on its directory, and
// what a run that finds it taken (or cannot make it) shows on row 7; the
// run then changes nothing and ends with exit code 1.
inline constexpr const char* kRunLockFile = "kestrel.lck";
inline constexpr const char* kRunLockMessage = "Another kestrel run is working in this directory";
// What a run that finds no tally shows (on a terminal on the row the
// screen leaves free, off one on standard output), and kestrel --check
// with it: "No kestally.dat in /srv/bbs: starting a new tally".
inline constexpr int kNewTallyRow = 10;
inline std::string newTallyText(const std::string& directory) {
  return std::string("No ") + kTallyFile + " in " + directory + ": starting a new tally";
}
// kesrecnt's log of the last ten callers, phone numbers included.
inline constexpr const char* kLastCallersLogFile = "kesrecnt.log";

struct StateFile {
  const char* name;
  const char* what;  // as a collision names it: "the download tally"
};

inline constexpr StateFile kStateFiles[] = {
    {kTallyFile, "the download tally"},
    {kWorkingTallyFile, "the working copy of the tally"},
    {kMarkerFile, "the resume marker"},
    {kPositionFile, "the resume position"},
    {kPendingMarkerFile, "the waiting resume marker"},
    {kPendingPositionFile, "the waiting resume position"},
    {kPassStateFile, "the pass state"},
    {kPendingPassStateFile, "the waiting pass state"},
    {kAnsiRowsFile, "the uploads rows"},
    {kPlainRowsFile, "the uploads rows"},
    {kPendingAnsiRowsFile, "the waiting uploads rows"},
    {kPendingPlainRowsFile, "the waiting uploads rows"},
    {kBulletinRecordFile, "the downloads bulletin's record"},
    {kPendingBulletinRecordFile, "the waiting downloads bulletin's record"},
    {kMarkerCheckFile, "the tally fingerprint"},
    {kWaitingRunsFile, "the runs waiting for the history"},
    {kStagedRunsFile, "the staged runs for the history"},
    {kDamagedRunsFile, "the damaged runs set aside"},
    {kRunLockFile, "the run lock"},
    {kLastCallersLogFile, "the last callers log"},
};

}  // namespace kestrel

#endif
