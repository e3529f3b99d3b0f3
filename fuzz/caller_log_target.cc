// A whole kestrel run over the fuzzed board, in this process: the real
// driver, pass, classifier, bulletins and tally, files in the scratch
// directory, the sorter not started (it is a target of its own).
#include <array>
#include <string>
#include <vector>

#include "board/line_reader.h"
#include "console/screen_model.h"
#include "fuzz/caller_log_input.h"
#include "fuzz/dos_text_model.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/tally_model.h"
#include "kestrel/kestrel.h"
#include "platform/exit_codes.h"
#include "text/cp437.h"

namespace kestrel::fuzz {
namespace {

// Builds the sixteen lines of the configuration. Outputs that are not switched on stay "NONE", so
// the switches decide which bulletins the run is asked for.
std::string configurationFor(const CallerLogInput& input) {
  std::array<std::string, 16> lines;
  lines.fill("NONE");
  lines[0] = "Fuzzed Board BBS";
  lines[1] = "CALLERS.LOG";
  if (input.on(kUploads)) lines[2] = "UPLOADS.ANS", lines[3] = "UPLOADS.TXT";
  if (input.on(kStatistics)) lines[6] = "STATS.ANS", lines[7] = "STATS.TXT";
  if (input.on(kAnsiDownloads)) lines[8] = "DL.ANS";
  if (input.on(kPlainDownloads)) lines[9] = "DL.TXT";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

int runKestrelHere() {
  ScreenConsole console;
  return runKestrel({"KESTREL.CFG", "X"}, console);
}

// The marker as a run reads it: its first line, at most 50 characters.
std::string markerTextOf(const CallerLogInput& input) {
  // No marker file and an empty one both give an empty text here.
  if (!input.on(kMarkerFile)) return "";
  const auto reads = modelCutReads(input.marker, 50);
  if (reads.empty()) return "";
  std::string text = reads[0];
  // The LF is there only if it fell within the 50 characters, so a longer line has none to remove.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The marker names no caller: as a number (blanks, a sign, digits) it is
// 0, or it has no digits at all.
bool namesNoCaller(std::string_view marker) {
  size_t at = marker.find_first_not_of(' ');
  if (at == std::string_view::npos) return true;
  if (marker[at] == '+' || marker[at] == '-') ++at;
  for (; at < marker.size() && marker[at] >= '0' && marker[at] <= '9'; ++at) {
    if (marker[at] != '0') return false;
  }
  return true;
}

// A later run whose marker names no caller, and which has no resume
// position (this target writes none), cannot tell which downloads were
// counted before: it changes no kept file and ends with exit code 1.
bool cannotTellWhatWasCounted(const CallerLogInput& input) {
  return input.on(kLaterRun) && input.downloads() && namesNoCaller(markerTextOf(input));
}

// A Ctrl-Z with bytes after it ends the log's text but hides those bytes,
// so the run says so and ends with exit code 1 (what came before it is
// counted as usual).
bool hidesBytesAfterCtrlZ(std::string_view log) {
  const size_t at = log.find('\x1a');
  return at != std::string_view::npos && log.size() > at + 1;
}

// Turns a file that cannot be read into a text of its own, so that "absent" can be compared like
// any other content and differs from an empty file.
std::string fileOrMissing(const std::string& name) {
  std::string bytes;
  return readScratchFile(name, bytes) ? bytes : "<missing>";
}

// The footer of the plain downloads bulletin shows the run's total.
void checkDownloadTotal(int64_t total, Findings& findings) {
  const std::string bulletin = fileOrMissing("DL.TXT");
  const size_t at = bulletin.find("Total Downloads ");
  findings.check(at != std::string::npos, "no total in the downloads bulletin");
  if (at == std::string::npos) return;
  // 16 is the length of "Total Downloads ", so start is the first character of the figure.
  const size_t start = at + 16;
  // The figure ends at the next space. Without one, find gives npos and the count runs past the
  // end, so substr takes the rest of the bulletin.
  findings.expectEqual("download total", bulletin.substr(start, bulletin.find(' ', start) - start),
                       std::to_string(total));
}

void checkTally(const CallerLogInput& input, Findings& findings) {
  const std::string tallyBefore = input.on(kLaterRun) ? input.tally : "<missing>";
  const std::string markerBefore = input.on(kMarkerFile) ? input.marker : "<missing>";
  if (!input.downloads() || cannotTellWhatWasCounted(input)) {
    findings.expectEqual("kestally.dat left as it was", fileOrMissing("kestally.dat"), tallyBefore);
    findings.expectEqual("kestrel.dat left as it was", fileOrMissing("kestrel.dat"), markerBefore);
    findings.expectEqual("kestrel.pos left as it was", fileOrMissing("kestrel.pos"), "<missing>");
    return;
  }
  const TallyExpectation want =
      expectedTally(input.log, !input.on(kLaterRun), input.tally, markerTextOf(input));
  findings.expectEqual("kestally.dat", fileOrMissing("kestally.dat"), want.tallyBytes);
  findings.expectEqual("kestrel.dat", fileOrMissing("kestrel.dat"), want.lastCallerNumber + "\r\n");
  for (const char* leftover :
       {"kestally.new", "kestrel.new", "kestrel.chk", "kestrel.pos.new", "kestrel.pas.new",
        "kestrel.ura.new", "kestrel.urp.new", "kestrel.bul.new"}) {
    std::string ignored;
    findings.check(!readScratchFile(leftover, ignored), std::string(leftover) + " left behind");
  }
  if (input.on(kPlainDownloads)) checkDownloadTotal(want.downloadTotal, findings);
}

void checkEnding(const char* name, std::string_view ending, Findings& findings) {
  const std::string bytes = fileOrMissing(name);
  // The size is tested first, since the subtraction would wrap round for a file shorter than its
  // ending. A finding shows at most the last 80 bytes.
  findings.check(bytes.size() >= ending.size() &&
                     bytes.compare(bytes.size() - ending.size(), ending.size(), ending) == 0,
                 std::string(name) + " does not end as its form does: " +
                     visible(bytes.substr(bytes.size() > 80 ? bytes.size() - 80 : 0)));
}

}  // namespace

std::string fuzzCallerLogPass(std::string_view bytes) {
  Findings findings;
  const CallerLogInput input = splitCallerLogInput(bytes);
  clearScratchDirectory();
  writeScratchFile("KESTREL.CFG", configurationFor(input));
  writeScratchFile("CALLERS.LOG", input.log);
  if (input.on(kLaterRun)) writeScratchFile("kestally.dat", input.tally);
  if (input.on(kMarkerFile)) writeScratchFile("kestrel.dat", input.marker);
  int code = -1;
  {
    InScratchDirectory here;
    code = runKestrelHere();
  }
  const int expectedCode = cannotTellWhatWasCounted(input) || hidesBytesAfterCtrlZ(input.log)
                               ? kExitFailure
                               : kExitSuccess;
  findings.check(code == expectedCode, "kestrel ended with " + std::to_string(code));
  checkTally(input, findings);
  if (input.on(kStatistics)) {
    checkEnding("STATS.TXT", cp437("═╝\x10"), findings);
    checkEnding("STATS.ANS", "\x10\x1b[0m\x1b[255D", findings);
  }
  if (input.on(kUploads)) checkEnding("UPLOADS.TXT", cp437("═╛\r\n"), findings);
  return findings.text();
}

}  // namespace kestrel::fuzz
