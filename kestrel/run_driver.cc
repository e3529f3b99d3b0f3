#include "kestrel/run_driver.h"

#include <memory>
#include <string>

#include "board/failure_rows.h"
#include "kestrel/bulletin_pair.h"
#include "kestrel/caller_log_pass.h"
#include "kestrel/downloads_bulletin.h"
#include "kestrel/netmail_bulletin.h"
#include "kestrel/run_configuration.h"
#include "kestrel/run_history.h"
#include "kestrel/run_lock.h"
#include "kestrel/run_recording.h"
#include "kestrel/statistics_bulletin.h"
#include "kestrel/tally_commit.h"
#include "platform/exit_codes.h"
#include "platform/file_probe.h"
#include "platform/process.h"

namespace kestrel {
namespace {

RunOutcome stopped(Console& console, const Status& failure) {
  showFailure(console, failure);
  RunOutcome outcome;
  outcome.exitCode = kExitFailure;
  outcome.stop = failure;
  return outcome;
}

// A failure that the run goes on after: shown now, and it costs the run
// its exit code 0. True when there was none.
bool goOnAfter(Console& console, const Status& status) {
  if (status.isOk()) return true;
  showFailure(console, status);
  return false;
}

// The bulletins that the steps over the caller log made.
struct CallerLogBulletins {
  BulletinPair uploads;
  BulletinPair statistics;
  BulletinPair downloads;
  bool wroteAll = true;  // the tally's staging did not fail
  // A fault of the logs was named (text after a Ctrl-Z): the run is
  // committed all the same and ends with exit code 1.
  bool faultNamed = false;
  uint64_t passReadFrom = 0;
};

// Stages the tally, writes the downloads bulletin and stages the marker
// and position beside the tally.
Result<BulletinPair> runDownloadsSteps(const RunConfiguration& configuration,
                                       const RunRequest& request, TallyKeeper& tally,
                                       std::string_view periodEndDate, Console& console,
                                       CallerLogBulletins& made) {
  // A sort that did not happen leaves the tally to be committed in its
  // order; a run that cannot tell what was counted stages nothing.
  const Status staged = stageDownloadTally(tally, request.sort, console, request.sorter);
  if (staged.is(Status::Kind::kBoardFault))
    made.faultNamed |= !goOnAfter(console, staged);
  else
    made.wroteAll &= goOnAfter(console, staged);
  Result<BulletinPair> downloads =
      writeDownloadsBulletin(configuration, tally, periodEndDate, console);
  if (downloads.isOk()) made.wroteAll &= goOnAfter(console, tally.stageMarker());
  return downloads;
}

// A first run says so, where the screen leaves a row free: a run in the
// wrong directory would otherwise start a new tally there unseen.
void showNewTally(Console& console) {
  writeAt(console, 5, kNewTallyRow, newTallyText(absolutePath("")));
}

// The steps over the caller log of line 2, in their order.
Result<CallerLogBulletins> runCallerLogSteps(const RunConfiguration& configuration,
                                             const RunRequest& request, TallyKeeper& tally,
                                             RunHistory* history, Console& console) {
  const bool tallyOn = configuration.isOn(ConfigLine::kDownloadsAnsi) ||
                       configuration.isOn(ConfigLine::kDownloadsPlain);
  // Without a downloads phase no run is recorded: the pass writes no
  // record to drop.
  if (!tallyOn) history = nullptr;
  Result<CallerLog> log = openCallerLog(configuration, tallyOn);
  if (!log.isOk()) return log.status();
  CallerLogBulletins made;
  Result<BulletinPair> statistics = BulletinPair::open(configuration, kStatisticsBulletin);
  if (!statistics.isOk()) return statistics.status();
  if (Status prepared = tally.prepare(tallyOn, *log->source, log->path,
                                      recordedResumeSource(request.historyFile));
      !prepared.isOk())
    return prepared;
  if (Status finished = finishRenamedLog(tally, history); !finished.isOk()) return finished;
  if (tally.isFirstRun()) showNewTally(console);
  Result<BulletinPair> uploads = BulletinPair::open(configuration, kUploadsBulletin);
  if (!uploads.isOk()) return uploads.status();
  const Result<PassResult> pass =
      runCallerLogPass(*log, *uploads, statistics->isOn(), tally, console, history);
  if (!pass.isOk()) return pass.status();
  made.passReadFrom = pass->readFrom;
  made.faultNamed |= !goOnAfter(console, tally.renamedLogFault());
  made.faultNamed |= !goOnAfter(console, pass->cutShort);
  writeStatisticsBulletin(
      *statistics, configuration, pass->counters,
      {configuration.value(ConfigLine::kBbsName), log->periodStartDate, pass->periodEndDate},
      console);
  if (tally.isOn()) {
    Result<BulletinPair> downloads =
        runDownloadsSteps(configuration, request, tally, pass->periodEndDate, console, made);
    if (!downloads.isOk()) return downloads.status();
    made.downloads = std::move(*downloads);
  }
  made.uploads = std::move(*uploads);
  made.statistics = std::move(*statistics);
  return made;
}

// Opens the net-mail bulletin and writes it when line 11 names a log and
// a form is on (a form of an unused log stays empty).
Result<BulletinPair> runNetMailStep(const RunConfiguration& configuration, Console& console,
                                    std::optional<NetMailCapture>& captured) {
  Result<BulletinPair> netMail = BulletinPair::open(configuration, kNetMailBulletin);
  if (!netMail.isOk() || !configuration.isOn(ConfigLine::kNetMailLog) || !netMail->isOn())
    return netMail;
  NetMailCapture capture;
  if (Status written = writeNetMailBulletin(*netMail, configuration, console, &capture);
      !written.isOk())
    return written;
  captured = std::move(capture);
  return netMail;
}

// The run's record joins the runs waiting for the history, staged with
// the tally: a failure leaves the tally uncommitted.
Status stageRunRecord(RunHistory* history, TallyKeeper& tally,
                      const RunConfiguration& configuration,
                      const std::optional<NetMailCapture>& netMail) {
  if (history == nullptr || !tally.isOn()) return Status::ok();
  return tally.stageRuns(finishRunRecord(*history, tally, configuration, netMail));
}

// A failure of the history shown as its one line, and that line.
std::string showHistoryFailure(Console& console, const HistoryStatus& failure) {
  const std::string line = historyFailureLine(failure);
  showStopMessage(console, line);
  return line;
}

// Records what waits for the history; a damaged file of waiting runs that
// the commit set aside, and a failure to record, are shown as their one
// line each, and returned.
std::string recordHistory(const RunRequest& request, const TallyKeeper& tally, Console& console) {
  std::string lines;
  if (!tally.setAsideRuns().empty())
    lines = showHistoryFailure(console, setAsideFailure(tally.setAsideRuns()));
  if (!request.historyFile) return lines;
  const HistoryStatus recorded = recordWaitingRuns(*request.historyFile);
  if (recorded.isOk()) return lines;
  return lines + (lines.empty() ? "" : "\n") + showHistoryFailure(console, recorded);
}

// A companion draws on the same screen: what kestrel has drawn so far
// goes out first. A companion that could not be started or failed is
// named in failures, one line each.
void startCompanion(Console& console, const char* program, const std::string& configurationPath,
                    std::string& failures) {
  console.flush();
  const std::string failure =
      companionFailureLine(program, runCompanion(program, configurationPath));
  if (!failure.empty()) failures += failure + "\n";
}

// Both companions run whatever became of the first; the lines of those
// that failed are returned.
std::string startCompanions(const RunConfiguration& configuration, Console& console) {
  std::string failures;
  if (configuration.isOn(ConfigLine::kNewUsersAnsi) ||
      configuration.isOn(ConfigLine::kNewUsersPlain))
    startCompanion(console, "kesfresh", configuration.path, failures);
  if (configuration.isOn(ConfigLine::kLastCallersAnsi) ||
      configuration.isOn(ConfigLine::kLastCallersPlain))
    startCompanion(console, "kesrecnt", configuration.path, failures);
  return failures;
}

// Every write failure of the publishing, shown in turn; true when none.
bool publishedAll(Console& console, const std::vector<Status>& failures) {
  for (const Status& failure : failures) showFailure(console, failure);
  return failures.empty();
}

}  // namespace

RunOutcome runBoard(const RunRequest& request, Console& console) {
  const Result<RunConfiguration> read = readRunConfiguration(request.configurationPath);
  if (!read.isOk()) return stopped(console, read.status());
  const RunConfiguration& configuration = *read;
  // Held until the run has ended, its companions included.
  const Result<std::unique_ptr<FileLock>> lock = acquireRunLock();
  if (!lock.isOk()) return stopped(console, lock.status());
  TallyKeeper tally;
  std::unique_ptr<RunHistory> history;
  if (request.historyFile) history = std::make_unique<RunHistory>(localDateToday(), openStagedRuns);
  const auto stop = [&](const Status& failure) {
    tally.abandon();
    return stopped(console, failure);
  };
  Result<CallerLogBulletins> fromLog = CallerLogBulletins{};
  if (configuration.isOn(ConfigLine::kCallerLog))
    fromLog = runCallerLogSteps(configuration, request, tally, history.get(), console);
  if (!fromLog.isOk()) return stop(fromLog.status());
  std::optional<NetMailCapture> netMailRead;
  Result<BulletinPair> netMail = runNetMailStep(configuration, console, netMailRead);
  if (!netMail.isOk()) return stop(netMail.status());
  const bool staged =
      goOnAfter(console, stageRunRecord(history.get(), tally, configuration, netMailRead));
  // The record is in the staged file now (or dropped with it when nothing
  // was staged).
  history.reset();
  // A tally that cannot be put in place costs the next run this run's
  // counts (it counts them again), but this run's bulletins are complete:
  // the run goes on to start the companions and ends with exit code 1.
  bool wroteAll = fromLog->wroteAll && staged && goOnAfter(console, tally.commit());
  RunOutcome outcome;
  outcome.historyFailure = recordHistory(request, tally, console);
  outcome.companionFailures = startCompanions(configuration, console);
  outcome.rule = tally.rule();
  outcome.downloadTotal = tally.downloadTotal();
  outcome.passReadFrom = fromLog->passReadFrom;
  wroteAll &= publishedAll(console, publishBulletins({&fromLog->uploads, &fromLog->statistics,
                                                      &*netMail, &fromLog->downloads}));
  outcome.wroteAll = wroteAll && !fromLog->faultNamed;
  wroteAll = outcome.wroteAll;
  outcome.exitCode = wroteAll && outcome.companionFailures.empty() && outcome.historyFailure.empty()
                         ? kExitSuccess
                         : kExitFailure;
  return outcome;
}

}  // namespace kestrel
