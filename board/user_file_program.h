// The skeleton that kesrecnt and kesfresh share: a program that scans
// the host's user file (configuration line 14) into a pair of bulletins,
// ANSI and plain, each named by its own configuration line and switched
// off by "NONE" in capitals.
//
// The configuration is the path given as the first argument (further
// ones are ignored); without one, "Configuration File Name Not Specified
// ...... Aborting!" ends the run with exit code 1. The
// user file and both bulletins are opened before anything is read; a
// bulletin replaces the old one only when it is finished, so a run that
// stops leaves the old one. A failure to open, or a read of the user file
// that fails during the scan, is shown and ends the run with exit code 1
// and no bulletin finished.
#ifndef KESTREL_BOARD_USER_FILE_PROGRAM_H_
#define KESTREL_BOARD_USER_FILE_PROGRAM_H_

#include <memory>
#include <string>

#include "board/arguments.h"
#include "board/config.h"
#include "console/console.h"
#include "platform/byte_source.h"
#include "platform/files.h"

namespace kestrel {

// One bulletin of the pair: the path that messages show (the value of
// its configuration line) and the file being written, null when the
// bulletin is off.
struct PairedBulletin {
  std::string shownPath;
  std::unique_ptr<OutputFile> file;
};

// What a run of the skeleton has open.
struct UserFileRun {
  std::string configurationPath;
  Configuration configuration;
  std::unique_ptr<ByteSource> userFile;
  PairedBulletin ansi;
  PairedBulletin plain;
};

// What each program does inside the skeleton, in this order.
class UserFileProgram {
 public:
  virtual ~UserFileProgram() = default;

  // The configuration lines of the program's ANSI and plain bulletins.
  virtual ConfigLine ansiLine() const = 0;
  virtual ConfigLine plainLine() const = 0;
  // Once every file is open, before the scan.
  virtual void start(UserFileRun& run, Console& console) = 0;
  // Reads the user file to its end (or to a read that fails).
  virtual void scan(UserFileRun& run, Console& console) = 0;
  // After a scan that read the whole file: writes and finishes what the
  // program makes. Returns the exit code.
  virtual int finish(UserFileRun& run, Console& console) = 0;
};

// Runs program in the skeleton. Returns the exit code.
int runUserFileProgram(const Arguments& arguments, Console& console, UserFileProgram& program);

}  // namespace kestrel

#endif
