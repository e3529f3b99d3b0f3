// A whole board for the hardening tests: a configuration that names every
// bulletin under "out/" by a relative path (so a copy of the board in
// another directory gives the same files and messages), a caller log with
// callers, uploads and downloads, the sample net-mail log, and a user
// file whose users all joined this month.
#ifndef KESTREL_TESTING_HARDENING_BOARD_H_
#define KESTREL_TESTING_HARDENING_BOARD_H_

#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/test_support.h"

namespace kestrel::testing {

// Configuration lines 1 to 16.
std::vector<std::string> boardConfigurationLines();
std::string boardConfiguration();

// The bulletin paths of the configuration (lines 3 to 10, 12, 13, 15, 16).
std::vector<std::string> boardBulletins();

// Caller records first to last; caller n downloads one of names files
// and uploads one file when n is a multiple of 4. The first line of the
// log is the line that opens it.
std::string callerLogText(int first, int last, int names);
std::string callerLogStart();

// users records, all with a first call in the current month of the local
// clock and distinct last calls.
std::string userFileBytes(int users);

// The sample net-mail log of the repository.
std::string sampleNetMailLog();

// A tally file of names records named like the caller log's downloads.
std::string tallyFileBytes(int names, int count);

// Whether two runs' bytes of bulletin can be compared. The new-users
// bulletins (lines 5 and 6) show the day they were made, which kesfresh
// reads from the local clock, and list the users of its month: a run
// after a midnight writes them otherwise than one before it. So they
// compare only while no midnight has passed since the test program
// started; every other bulletin always does.
bool comparesAcrossRuns(const std::string& bulletin);

// "kestrel KESTREL.CFG S" in directory, as the board's nightly run.
ChildOptions kestrelIn(const std::string& directory);
inline ChildOptions kestrelIn(const TempDir& dir) { return kestrelIn(dir.path()); }

// Writes the board into directory: configuration "KESTREL.CFG", the logs
// and the user file, and an empty "out/".
void writeBoard(const std::string& directory, const std::string& callerLog, int users);

}  // namespace kestrel::testing

#endif
