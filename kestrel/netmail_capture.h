// What the net-mail bulletin keeps of the net-mail activity log while it
// reads it: the latest line of each kind that matters, and the date and
// total of the latest run that wrote statistics.
#ifndef KESTREL_KESTREL_NETMAIL_CAPTURE_H_
#define KESTREL_KESTREL_NETMAIL_CAPTURE_H_

#include <string>
#include <string_view>

#include "bulletins/netmail_text.h"

namespace kestrel {

// Every text starts empty; a field that holds a line holds it without its
// line end.
struct NetMailCapture {
  std::string runStartLine;   // latest line holding "-> Begun "
  std::string totalSentLine;  // latest line holding " Total Messages Sent"
  std::string importedLine;   // latest line holding "Messages Imported"
  std::string rejectedLine;   // latest line holding "Messages rejected"
  std::string routedLine;     // latest line holding "Messages routed elsewhere"
  std::string passedOnLine;   // latest line holding "Messages passed on"
  // runStartLine from index 8 on and totalSentLine, both as they stood at
  // the latest statistics line.
  std::string lastRunDate;
  std::string lastRunTotal;
};

// Takes one line (or one part of a long line) as the line reader gives
// it, with or without its "\n". The texts are searched case-sensitively
// anywhere in the line, each test independently of the others. A zero
// byte ends the line's text, as it ends the text that the bulletin prints.
void captureNetMailLine(NetMailCapture& capture, std::string_view line);

// The texts of capture that the bulletin shows (they stay capture's).
NetMailFigures shownFigures(const NetMailCapture& capture);

}  // namespace kestrel

#endif
