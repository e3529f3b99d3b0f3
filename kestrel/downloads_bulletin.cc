#include "kestrel/downloads_bulletin.h"

#include "bulletins/downloads_text.h"
#include "text/text_format.h"

namespace kestrel {

Status stageDownloadTally(TallyKeeper& tally, bool sort, Console& console,
                          const TallySorter& sorter) {
  if (Status staged = tally.stageWorkingCopy(); !staged.isOk() || !sort) return staged;
  showStatus(console, 5, "Sorting Download Data......Hang on a Minute!");
  return tally.sortWorkingCopy(sorter);
}

Result<BulletinPair> writeDownloadsBulletin(const RunConfiguration& configuration,
                                            const TallyKeeper& tally,
                                            std::string_view periodEndDate, Console& console) {
  Result<BulletinPair> downloads = BulletinPair::open(configuration, kDownloadsBulletin);
  if (!downloads.isOk()) return downloads;
  showStatus(console, 1,
             formatText("Creating Downloads Files %s and %s...",
                        configuration.value(ConfigLine::kDownloadsPlain).c_str(),
                        configuration.value(ConfigLine::kDownloadsAnsi).c_str()));
  const auto& records = tally.records();
  const int32_t total = tally.downloadTotal();
  downloads->writeEach([&](BulletinForm form) {
    return downloadsBulletinText(form, records, periodEndDate, total);
  });
  return downloads;
}

}  // namespace kestrel
