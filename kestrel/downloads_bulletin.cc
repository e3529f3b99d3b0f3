#include "kestrel/downloads_bulletin.h"

#include "board/version.h"
#include "bulletins/downloads_text.h"
#include "kestrel/checksum.h"
#include "kestrel/stream_checksum.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// What one form's bytes are made from: the listed tally (by its
// fingerprint), the period end date, the total, the form's fixed lines
// and the version that writes them.
uint64_t formInputs(BulletinForm form, std::string_view tallyFingerprint,
                    std::string_view periodEndDate, int32_t total) {
  return checksum(std::string(kVersion) + "\n" + std::string(tallyFingerprint) +
                  std::string(periodEndDate) + "\n" + std::to_string(total) + "\n" +
                  downloadsTextLayout(form));
}

// Writes one form into file and returns what the record keeps of it
// (none when its stamp cannot be taken: a device, a failed write).
std::optional<WrittenForm> writeForm(BulletinForm form, OutputFile& file, const TallyKeeper& tally,
                                     std::string_view periodEndDate, uint64_t inputs) {
  StreamChecksum written;
  file.watchWrites([&written](std::string_view bytes) { written.add(bytes); });
  file.write(downloadsBulletinText(form, tally.records(), periodEndDate, tally.downloadTotal()));
  // Flushed now, so that its stamp is the one it keeps once in place.
  const bool synced = file.sync();
  file.watchWrites(nullptr);
  const std::optional<FileStamp> stamp = file.stamp();
  if (!synced || !stamp || file.path().find('\n') != std::string::npos) return std::nullopt;
  return WrittenForm{form, file.path(), inputs, *stamp, written.value()};
}

}  // namespace

Status stageDownloadTally(TallyKeeper& tally, bool sort, Console& console,
                          const TallySorter& sorter) {
  if (Status staged = tally.stageWorkingCopy(); !staged.isOk() || !sort) return staged;
  showStatus(console, 5, "Sorting Download Data......Hang on a Minute!");
  return tally.sortWorkingCopy(sorter);
}

Result<BulletinPair> writeDownloadsBulletin(const RunConfiguration& configuration,
                                            TallyKeeper& tally, std::string_view periodEndDate,
                                            Console& console) {
  Result<BulletinPair> downloads = BulletinPair::open(configuration, kDownloadsBulletin);
  if (!downloads.isOk()) return downloads;
  showStatus(console, 1,
             formatText("Creating Downloads Files %s and %s...",
                        configuration.value(ConfigLine::kDownloadsPlain).c_str(),
                        configuration.value(ConfigLine::kDownloadsAnsi).c_str()));
  // Without a staged tally the bulletin lists counts that no commit
  // keeps: it is written, and nothing of it recorded.
  const std::optional<std::string> fingerprint = tally.listedTallyFingerprint();
  BulletinRecord record;
  downloads->writeOrKeepEach([&](BulletinForm form, OutputFile& file) {
    const uint64_t inputs =
        formInputs(form, fingerprint.value_or(""), periodEndDate, tally.downloadTotal());
    const WrittenForm* last = findWrittenForm(tally.writtenBulletins(), form, file.path());
    if (fingerprint && last != nullptr && last->inputs == inputs && isStillAsWritten(*last)) {
      record.push_back(*last);
      return false;
    }
    std::optional<WrittenForm> written = writeForm(form, file, tally, periodEndDate, inputs);
    if (fingerprint && written) record.push_back(std::move(*written));
    return true;
  });
  tally.keepBulletinRecord(std::move(record));
  return downloads;
}

}  // namespace kestrel
