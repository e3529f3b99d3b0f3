#include "kestrel/netmail_bulletin.h"

#include <cstdint>
#include <limits>

#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/line_reader.h"
#include "bulletins/netmail_text.h"
#include "kestrel/netmail_capture.h"
#include "kestrel/run_state.h"
#include "text/saturating.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// Characters of one read, the line end included; a longer line comes in
// parts, each taken as a line of its own.
constexpr size_t kLogPartLimit = 255;
constexpr int kLineNumberColumn = 19;

NetMailCapture captureNetMailLog(ByteSource& log, Console& console, const std::string& logPath) {
  showStatus(console, 5, formatText("Reading Line #%5d of %s", 1, logPath.c_str()));
  NetMailCapture capture;
  DosLineReader reader(log, kLogPartLimit, LongLines::kSplit);
  std::string_view line;
  int32_t number = 0;
  while (reader.next(line)) {
    // The count serves only the display; it stops rather than wraps.
    countOne(number);
    console.moveTo(kLineNumberColumn, kStatusRow);
    console.writeProgress(formatText("%5d", number));
    captureNetMailLine(capture, line);
  }
  return capture;
}

}  // namespace

Status writeNetMailBulletin(RunState& state) {
  const std::string& logPath = state.config.value(ConfigLine::kNetMailLog);
  std::unique_ptr<ByteSource> log;
  if (Status opened = openConfiguredInput(logPath, log); !opened.isOk()) return opened;
  Console& console = state.console;
  const NetMailCapture capture = captureNetMailLog(*log, console, logPath);
  if (log->failed()) return Status::readFailure(logPath, log->failureReason());
  log.reset();

  showStatus(console, 1,
             formatText("Creating Net-Mail Files %s and %s...",
                        state.config.value(ConfigLine::kNetMailPlain).c_str(),
                        state.config.value(ConfigLine::kNetMailAnsi).c_str()));
  if (state.plainNetMail)
    state.plainNetMail->write(
        netMailBulletinText(BulletinForm::kPlain, shownFigures(capture), state.centredBbsName));
  if (state.ansiNetMail)
    state.ansiNetMail->write(
        netMailBulletinText(BulletinForm::kAnsi, shownFigures(capture), state.centredBbsName));
  return Status::ok();
}

}  // namespace kestrel
