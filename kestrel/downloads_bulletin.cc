#include "kestrel/downloads_bulletin.h"

#include "board/dos_path.h"
#include "bulletins/downloads_text.h"
#include "kestrel/run_state.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

void sortIfAsked(RunState& state, bool saved, const TallySorter& sorter) {
  if (state.sortOption != 'S' || !saved) return;
  showStatus(state.console, 5, "Sorting Download Data......Hang on a Minute!");
  state.tally.sortWorkingCopy(state.console, sorter);
}

// The plain form first, then the ANSI form, each unless it is NONE.
Status openBulletinFiles(RunState& state) {
  static const struct {
    ConfigLine line;
    std::unique_ptr<OutputFile> RunState::*file;
  } kFiles[] = {{ConfigLine::kDownloadsPlain, &RunState::plainDownloads},
                {ConfigLine::kDownloadsAnsi, &RunState::ansiDownloads}};
  for (const auto& f : kFiles) {
    if (Status opened = openBulletinFile(state, f.line, state.*f.file); !opened.isOk())
      return opened;
  }
  return Status::ok();
}

}  // namespace

Status writeDownloadsBulletin(RunState& state, std::string_view periodEndDate,
                              const TallySorter& sorter) {
  TallyKeeper& tally = state.tally;
  tally.sumTotalOnce();
  sortIfAsked(state, tally.saveWorkingCopy(state.console), sorter);
  if (Status opened = openBulletinFiles(state); !opened.isOk()) return opened;
  showStatus(state.console, 1,
             formatText("Creating Downloads Files %s and %s...",
                        state.config.value(ConfigLine::kDownloadsPlain).c_str(),
                        state.config.value(ConfigLine::kDownloadsAnsi).c_str()));
  const auto& records = tally.records();
  const int32_t total = tally.downloadTotal();
  if (state.plainDownloads) {
    state.plainDownloads->write(
        downloadsBulletinText(BulletinForm::kPlain, records, periodEndDate, total));
  }
  if (state.ansiDownloads) {
    state.ansiDownloads->write(
        downloadsBulletinText(BulletinForm::kAnsi, records, periodEndDate, total));
  }
  tally.commit(state.console);
  return Status::ok();
}

}  // namespace kestrel
