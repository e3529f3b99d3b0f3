// The one walk of kestrel through the caller log: caller records,
// uploads and new users, the uploads bulletin, the activity counters and
// the download lines that the tally counts.
#ifndef KESTREL_KESTREL_CALLER_LOG_PASS_H_
#define KESTREL_KESTREL_CALLER_LOG_PASS_H_

#include <memory>
#include <string>
#include <string_view>

#include "board/caller_log_fields.h"
#include "board/line_reader.h"
#include "bulletins/activity_counters.h"
#include "console/console.h"
#include "kestrel/bulletin_pair.h"
#include "kestrel/run_configuration.h"
#include "kestrel/tally_keeper.h"
#include "platform/byte_source.h"
#include "platform/result.h"

namespace kestrel {

class RunHistory;

// The caller log of line 2, open, with its first line read: that line
// gives the period start date, and the pass takes it too only when it is
// a caller record.
struct CallerLog {
  std::string path;  // as line 2 gives it
  std::unique_ptr<ByteSource> source;
  std::unique_ptr<DosLineReader> reader;
  std::string_view firstLine;  // valid until the reader reads on
  bool firstLineUnfinished = false;
  std::string periodStartDate;
};

// Opens the log of line 2 and reads its first line. A failure is the
// open or read failure of line 2's path. A log that does not exist yet
// while the tally finishes the log it was renamed from
// (TallyKeeper::awaitsRenamedLog) is an empty log.
Result<CallerLog> openCallerLog(const RunConfiguration& configuration, bool tallyOn);

// What the pass found: the counters (those of the rules only while
// countEvents), and the date of the last caller record.
struct PassResult {
  ActivityCounters counters;
  std::string periodEndDate;
  // Where the pass began to read the log: 0, or the stored position.
  uint64_t readFrom = 0;
  // A Ctrl-Z ended the log's text with bytes after it (ctrlZFault): the
  // run goes on, and ends with exit code 1.
  Status cutShort = Status::ok();
};

// A Ctrl-Z ends a DOS text, so what follows it in a log is never read: a
// log whose reader a Ctrl-Z stopped with bytes after it is this fault of
// shownPath, in one line with the Ctrl-Z's offset and how many bytes
// follow it; ok otherwise.
Status ctrlZFault(const DosLineReader& reader, ByteSource& source, const std::string& shownPath);
// The same for the whole log at path, read to its end (kestrel --check);
// ok when it cannot be read.
Status ctrlZFaultOfLog(const std::string& path, const std::string& shownPath);

// Reads every line that log has left after its first line. Each line is
// classified before the pass looks at it: its download lines go to the
// tally while the tally is on. The uploads bulletin (its open forms) gets
// its header, a row for each upload as the pass meets it (so that nothing
// of the log is held in memory) and its summary at the end. A log that
// failed to read is its read failure: what was read is not the whole log.
// With history (and the tally on), what the tally takes is gathered for
// the board's history too.
//
// A log that the tally found to be the same log grown, with a pass state
// stored at the resume position under the same settings
// (TallyKeeper::storedPassState), is read from that position on: the
// pass takes up the state there (counters, caller records, a line still
// waiting for its second line, the uploads rows so far) and what it
// makes is what a pass from the first line would make. Either way the
// pass hands the state at its end (as of its last complete line) to the
// tally to be committed with the position.

Result<PassResult> runCallerLogPass(CallerLog& log, BulletinPair& uploads, bool countEvents,
                                    TallyKeeper& tally, Console& console,
                                    RunHistory* history = nullptr);

// The rest of the log renamed at a rotation (TallyKeeper::renamedLog), for
// the tally alone: its lines go to the tally as the pass hands over those
// of any log, and nothing else is made of them. A failed read is the read
// failure of the renamed log's path. Nothing to do when there is none.
// With history, what the tally takes of it is gathered for the board's
// history too.
Status finishRenamedLog(TallyKeeper& tally, RunHistory* history = nullptr);

}  // namespace kestrel

#endif
