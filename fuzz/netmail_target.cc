// The net-mail log as kestrel reads it: parts of 255 characters, each
// captured as a line of its own, then both forms of the bulletin.
#include <algorithm>
#include <string>
#include <vector>

#include "board/line_reader.h"
#include "bulletins/netmail_text.h"
#include "fuzz/dos_text_model.h"
#include "fuzz/finding.h"
#include "fuzz/fuzz_targets.h"
#include "kestrel/netmail_capture.h"
#include "platform/byte_source.h"

namespace kestrel::fuzz {
namespace {

constexpr size_t kPartLimit = 255;

// A captured line is a whole part less its line end, cut at a zero byte,
// and holds the text it was kept for.
void checkField(const std::string& field, std::string_view key, Findings& findings) {
  if (field.empty()) return;
  findings.check(field.find('\n') == std::string::npos, "a line end in a captured line");
  findings.check(field.find('\0') == std::string::npos, "a zero byte in a captured line");
  findings.check(field.size() <= kPartLimit, "a captured line longer than a part");
  findings.check(key.empty() || field.find(key) != std::string::npos,
                 "captured line without its text: " + visible(field));
}

void checkCapture(const NetMailCapture& c, Findings& findings) {
  checkField(c.runStartLine, "-> Begun ", findings);
  checkField(c.totalSentLine, " Total Messages Sent", findings);
  checkField(c.importedLine, "Messages Imported", findings);
  checkField(c.rejectedLine, "Messages rejected", findings);
  checkField(c.routedLine, "Messages routed elsewhere", findings);
  checkField(c.passedOnLine, "Messages passed on", findings);
  checkField(c.lastRunDate, "", findings);
  checkField(c.lastRunTotal, " Total Messages Sent", findings);
}

// Each write of a form ends its line but the last; none of the values
// can add a line end.
void checkForm(std::string_view form, std::string_view start, size_t lineEnds, Findings& findings) {
  findings.check(form.substr(0, start.size()) == start, "form starts wrong: " + visible(form));
  findings.check(static_cast<size_t>(std::count(form.begin(), form.end(), '\n')) == lineEnds,
                 "form has the wrong number of line ends");
  findings.check(!form.empty() && form.find('\x10', form.size() - 5) != std::string::npos,
                 "form does not end with 0x10");
}

}  // namespace

std::string fuzzNetMail(std::string_view input) {
  Findings findings;
  StringSource source{std::string(input)};
  DosLineReader reader(source, kPartLimit, LongLines::kSplit);
  const std::vector<std::string> want = modelSplitReads(input, kPartLimit);
  NetMailCapture capture;
  std::string_view part;
  size_t n = 0;
  while (reader.next(part)) {
    if (n < want.size()) findings.expectEqual("part " + std::to_string(n + 1), part, want[n]);
    ++n;
    captureNetMailLine(capture, part);
  }
  findings.check(n == want.size(),
                 "read " + std::to_string(n) + " parts, want " + std::to_string(want.size()));
  checkCapture(capture, findings);
  const std::string centredName = "    Fuzzed Board BBS     ";
  checkForm(netMailBulletinText(BulletinForm::kPlain, shownFigures(capture), centredName),
            "\x0c\x05\n", 17, findings);
  checkForm(netMailBulletinText(BulletinForm::kAnsi, shownFigures(capture), centredName),
            "\x1b[0;1m \x1b[D\x0c \x1b[D\x05\n", 20, findings);
  return findings.text();
}

}  // namespace kestrel::fuzz
