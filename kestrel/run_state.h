// Everything that the phases of one kestrel run share. It lives for the
// whole run; every file in it is closed by the shutdown.
#ifndef KESTREL_KESTREL_RUN_STATE_H_
#define KESTREL_KESTREL_RUN_STATE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "board/config.h"
#include "board/status.h"
#include "bulletins/activity_counters.h"
#include "console/console.h"
#include "kestrel/tally_keeper.h"
#include "platform/byte_source.h"
#include "platform/files.h"

namespace kestrel {

struct RunState {
  explicit RunState(Console& c) : console(c) {}

  Console& console;

  // The configuration path as the command line gave it.
  std::string configurationPath;
  // Lines 1 to 16, lines 2 to 13 with "none" read as NONE.
  Configuration config;
  std::string centredBbsName;
  // The first character of the second argument, upper-cased; 'S' sorts.
  char sortOption = 0;

  std::unique_ptr<ByteSource> callerLog;
  std::string periodStartDate;

  // Bulletin files; a form is "on" while its file is open (not null).
  // Each replaces its old bulletin whole when a complete run shuts down;
  // a run that stops leaves the old ones as they were.
  std::unique_ptr<OutputFile> ansiUploads, plainUploads;
  std::unique_ptr<OutputFile> ansiStatistics, plainStatistics;
  std::unique_ptr<OutputFile> ansiNetMail, plainNetMail;
  std::unique_ptr<OutputFile> ansiDownloads, plainDownloads;
  // Line 9 / line 10 is not NONE; set by the caller log pass.
  bool ansiDownloadsOn = false;
  bool plainDownloadsOn = false;

  // The download tally, its resume marker and position.
  TallyKeeper tally;

  ActivityCounters counters;

  // A bulletin or tally file could not be written in full: the run goes on
  // and ends with exit code 1.
  bool writeFailed = false;
};

// Opens the bulletin file of line, unless the line is NONE, as a file
// replaced whole (checked against the configuration's other files first).
Status openBulletinFile(RunState& state, ConfigLine line, std::unique_ptr<OutputFile>& file);

}  // namespace kestrel

#endif
