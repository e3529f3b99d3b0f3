/*
 * Reads the net-mail activity log into a NetMailCapture and writes the bulletin's open forms from
 * it. Reading and writing are separate steps: the log is read to its end and checked for a failure
 * before the first form is written, so a failed read leaves the forms untouched. Progress goes to
 * the status row in the meantime.
 */
#include "kestrel/netmail_bulletin.h"

#include <cstdint>
#include <limits>

#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/line_reader.h"
#include "bulletins/netmail_text.h"
#include "kestrel/netmail_capture.h"
#include "text/saturating.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// Characters of one read, the line end included; a longer line comes in
// parts, each taken as a line of its own.
constexpr size_t kLogPartLimit = 255;
// The status text starts at column 5 and "Reading Line #" takes 14 characters, so the number
// begins at column 19. Writing five characters there replaces the old number and leaves the rest
// of the row.
constexpr int kLineNumberColumn = 19;

// A read failure ends the loop just as the end of the log does, so the caller has to ask
// log.failed() before it uses the capture.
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

Status writeNetMailBulletin(BulletinPair& netMail, const RunConfiguration& configuration,
                            Console& console, NetMailCapture* captured) {
  const std::string& logPath = configuration.value(ConfigLine::kNetMailLog);
  Result<std::unique_ptr<ByteSource>> opened = openConfiguredInput(logPath);
  if (!opened.isOk()) return opened.status().fromLine(ConfigLine::kNetMailLog);
  std::unique_ptr<ByteSource> log = std::move(*opened);
  const NetMailCapture capture = captureNetMailLog(*log, console, logPath);
  if (log->failed())
    return Status::readFailure(logPath, log->failureReason()).fromLine(ConfigLine::kNetMailLog);
  log.reset();
  // Reached only after a complete read; on a failure the caller's capture keeps what it held.
  if (captured != nullptr) *captured = capture;

  showStatus(console, 1,
             formatText("Creating Net-Mail Files %s and %s...",
                        configuration.value(ConfigLine::kNetMailPlain).c_str(),
                        configuration.value(ConfigLine::kNetMailAnsi).c_str()));
  netMail.writeEach([&](BulletinForm form) {
    return netMailBulletinText(form, shownFigures(capture), configuration.centredBbsName);
  });
  return Status::ok();
}

}  // namespace kestrel
