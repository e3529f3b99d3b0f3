/*
 * Builds the whole site in one run and publishes it in one step. build() reads the configuration,
 * settles where the site may go, takes the lock for that place, and only then begins the directory
 * build that writeSite() fills and publish() puts in place. Each step needs the one before it, and
 * the first to fail ends the run with a message for standard error. A history that cannot be
 * opened is no such failure: its reason is passed on to the pages.
 */
#include "kesweb/kesweb.h"

#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "board/board_lock.h"
#include "board/config.h"
#include "board/state_files.h"
#include "kesweb/bulletin_page.h"
#include "kesweb/history_reader.h"
#include "kesweb/index_page.h"
#include "kesweb/site_names.h"
#include "kesweb/site_place.h"
#include "kesweb/site_style.h"
#include "kesweb/web_text.h"
#include "platform/directory_build.h"
#include "platform/exit_codes.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/path_entry.h"

namespace kestrel {
namespace {

WebResult failure(std::string message) { return WebResult{kExitFailure, std::move(message)}; }

// Another run's lock is waited for this long: two runs on one OUTDIR (a
// nightly run late, one by hand) would otherwise remove each other's
// build or swap at once.
constexpr std::chrono::seconds kSiteLockWait{5};
constexpr std::chrono::milliseconds kSiteLockRetry{50};

// Tries at least once, then about every 50 ms for 5 seconds, some 100 tries. Only a lock held by
// another run is worth waiting for; another refusal returns null at once, with the cause left in
// why. The steady clock keeps the wait unaffected by changes to the system's time.
std::unique_ptr<FileLock> takeSiteLock(const std::string& lockPath, LockRefusal& why) {
  const auto until = std::chrono::steady_clock::now() + kSiteLockWait;
  for (;;) {
    if (auto lock = FileLock::acquire(lockPath, &why)) return lock;
    if (!why.held || std::chrono::steady_clock::now() >= until) return nullptr;
    std::this_thread::sleep_for(kSiteLockRetry);
  }
}

// A lock held past the wait names its holder where the system tells. A
// lock file that cannot be made beside the site is a site that cannot be
// written there, for the same reason (no such directory, no permission).
WebResult lockFailure(const std::string& outDir, const std::string& lockPath,
                      const LockRefusal& why) {
  if (!why.held) {
    return failure("kesweb: cannot write the site " + outDir + ": " + systemErrorText(why.error) +
                   "\n");
  }
  const std::string holder = lockHolderText(lockPath, why);
  return failure("kesweb: another kesweb run is building the site " + outDir + "\n" +
                 (holder.empty() ? "" : holder + "\n"));
}

// Everything of the board's own that the site's directory may not be or hold.
std::vector<std::string> boardFiles(const WebOptions& options, const Configuration& configuration) {
  std::vector<std::string> files = {options.configurationPath};
  for (size_t line = 1; line < kConfigurationLines; ++line) {
    const std::string& value = configuration.line[line];
    // Empty and none values name no file. The others go in without a check that they are file
    // names.
    if (!value.empty() && !isNone(value)) files.push_back(value);
  }
  for (const StateFile& kept : kStateFiles) files.emplace_back(kept.name);
  if (!options.historyPath.empty()) files.push_back(options.historyPath);
  return files;
}

std::vector<IndexBulletin> writeBulletinPages(DirectoryBuild& site,
                                              const Configuration& configuration,
                                              const WebOptions& options,
                                              const std::string& boardHtml) {
  std::vector<IndexBulletin> shown;
  // By reference, because the entries keep a pointer to the bulletin; a copy made for each pass
  // would leave them dangling.
  for (const SiteBulletin& bulletin : kSiteBulletins) {
    if (bulletin.namesCallers && !options.callerNames) {
      shown.push_back({&bulletin, false, ""});
      continue;
    }
    // Filled by the body passed to writeFile() and read after that call, so the body has to run
    // before writeFile() returns.
    BulletinShown result;
    site.writeFile(bulletin.page, [&](const TextOut& out) {
      result = writeBulletinPage(out, bulletin, configuration, boardHtml);
    });
    shown.push_back({&bulletin, true, result.note});
  }
  return shown;
}

void writeSite(DirectoryBuild& site, const Configuration& configuration,
               const WebOptions& options) {
  // Opened once for all pages, so that they show the same state of the history. It must live to
  // the end of this function, as source is a bare pointer into it.
  OpenedHistory history = openHistory(options.historyPath);
  HistorySource* source = history.source.get();
  const HistoryPageSetting setting{webText(configuration.value(ConfigLine::kBbsName)),
                                   options.callerNames, history.unavailable};
  const PageMaker make = [&site](const std::string& name, const PageBody& body) {
    site.writeFile(name, body);
  };
  site.writeFile(kStyleSheetFile, [](const TextOut& out) { out(siteStyleSheet()); });
  // Empty without a source and also when the history holds no complete run, so the marker's time
  // stands in for both.
  IndexContent index{source != nullptr ? source->lastRunTime() : "", {}};
  // Without a history, the resume marker tells: every complete run of
  // kestrel rewrites it at its end.
  if (index.lastRun.empty()) index.lastRun = modificationTime(kMarkerFile);
  index.bulletins = writeBulletinPages(site, configuration, options, setting.boardHtml);
  writePeriodPages(source, setting, make);
  writeTopPages(source, setting, make);
  // Written last, as it needs the notes gathered while the bulletin pages were written.
  site.writeFile(kIndexPage,
                 [&](const TextOut& out) { writeIndexPage(out, source, setting, index); });
}

WebResult build(const WebOptions& options) {
  Result<Configuration> read =
      readConfigurationFile(options.configurationPath, kConfigurationValueLimit);
  if (!read.isOk()) {
    const std::string& why = read.status().reason();
    return failure("kesweb: cannot read the configuration file " + options.configurationPath +
                   (why.empty() ? "" : ": " + why) + "\n");
  }
  // Refers into read, which therefore has to stay alive and unchanged until the site is written.
  const Configuration& configuration = *read;
  std::string reason;
  // Comes before the lock, whose path is derived from the chosen place. An empty path means OUTDIR
  // was refused, and nothing has been locked or begun by then.
  const SitePlace place = chooseSitePlace(options.outDir, boardFiles(options, configuration));
  if (place.path.empty()) return failure("kesweb: " + options.outDir + ": " + place.refusal + "\n");
  const std::string lockPath = buildLockPathFor(place.path);
  LockRefusal why;
  // Held until build() returns, so it covers publishing too. It is declared before site and so
  // destroyed after it: an abandoned build is gone before another run can take the lock.
  const std::unique_ptr<FileLock> lock = takeSiteLock(lockPath, why);
  if (lock == nullptr) return lockFailure(options.outDir, lockPath, why);
  const auto site = DirectoryBuild::begin(place.path, reason);
  if (site != nullptr) writeSite(*site, configuration, options);
  // Both begin() and publish() leave their reason in the same string, so one message serves either
  // failure.
  if (site == nullptr || !site->publish(reason)) {
    return failure("kesweb: cannot write the site " + options.outDir + ": " + reason + "\n");
  }
  return WebResult{kExitSuccess, ""};
}

}  // namespace

// Memory running out anywhere in the build becomes an ordinary failure. Unwinding has destroyed
// the unfinished build and then the lock before the handler makes its message.
WebResult runKesweb(const WebOptions& options) {
  try {
    return build(options);
  } catch (const std::bad_alloc&) {
    return failure("kesweb: out of memory\n");
  }
}

}  // namespace kestrel
