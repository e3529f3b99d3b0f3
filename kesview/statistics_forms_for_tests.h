// The statistics bulletin in both forms, put together from its lines
// with sample values, for the tests of kesview.
#ifndef KESTREL_KESVIEW_STATISTICS_FORMS_FOR_TESTS_H_
#define KESTREL_KESVIEW_STATISTICS_FORMS_FOR_TESTS_H_

#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/text_format.h"

namespace kestrel::testing {

// The 23 lines of each form, with their conversions.
inline std::vector<std::string> statisticsAnsiLines() {
  return {
      cp437("\x1b[255D\x1b[3C\x1b[0;1;35m \x1b[D\x02 \x1b[D\x03\x1b[21C%s Statistics\n"),
      cp437("\x1b[31Cfor %s to %s\n"),
      cp437("   \x1b[30m╔══════════════[\x1b[31mDoor "
            "Usage\x1b[30m]══════════╦═══════[\x1b[32mOther Statistics\x1b[30m]════════╗\n"),
      cp437("   ║\x1b[8C\x1b[33mDoor Bulletins Read %-5d   \x1b[30m║\x1b[14C\x1b[0;36mAnsi Users "
            "\x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║\x1b[14C\x1b[33mDoors Entered %-5d   \x1b[30m║\x1b[14C\x1b[0;36mMono Users "
            "\x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║\x1b[11C\x1b[33mDropped Carriers %-5d   \x1b[30m║\x1b[15C\x1b[0;36mNew Users "
            "\x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║\x1b[7C\x1b[33mMenu Extensions Used %-5d   \x1b[30m║\x1b[11C\x1b[0;36mChat "
            "Requests \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ╠═══════[\x1b[36mMessage Base Usage\x1b[30m]═════════╣\x1b[5C\x1b[0;36mMain "
            "Bulletins Read \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║   \x1b[0;32mPrivate Messages Entered \x1b[1m%-5d   \x1b[30m║\x1b[5C\x1b[0;36mNo "
            "Activity Logoffs \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║    \x1b[0;32mPublic Messages Entered \x1b[1m%-5d   "
            "\x1b[30m║\x1b[11C\x1b[0;36mBBS #'s Added \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║  \x1b[0;32mNet-Mail Messages Entered \x1b[1m%-5d   "
            "\x1b[30m║\x1b[8C\x1b[0;36mPassword Changes \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║\x1b[11C\x1b[0;32mMessages Deleted \x1b[1m%-5d   "
            "\x1b[30m║\x1b[7C\x1b[0;36mPassword Failures \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║\x1b[5C\x1b[0;32mComments Left To Sysop \x1b[1m%-5d   \x1b[30m║    "
            "\x1b[0;36mPhone Number Changes \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║\x1b[6C\x1b[0;32mLAKOTA Mail Door Used \x1b[1m%-5d   "
            "\x1b[30m║\x1b[10C\x1b[0;36mFiles Uploaded \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║\x1b[6C\x1b[0;32mSpecial Messages Sent \x1b[1m%-5d   \x1b[30m║ \x1b[0;36mFiles "
            "Uploaded To Sysop \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ╠═════════[\x1b[33mModem Connections\x1b[30m]════════╣   \x1b[0;36mFREE Files "
            "Downloaded \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║  \x1b[0;31m300 Baud \x1b[1m%-5d   \x1b[0;31m9600 Baud \x1b[1m%-5d  "
            "\x1b[30m║\x1b[8C\x1b[0;36mFiles Downloaded \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║ \x1b[0;31m1200 Baud \x1b[1m%-5d   \x1b[0;31m14.4 Baud \x1b[1m%-5d  "
            "\x1b[30m║\x1b[6C\x1b[0;36mU/D Ratio Breeches \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║ \x1b[0;31m2400 Baud \x1b[1m%-5d   \x1b[0;31m19.2 Baud \x1b[1m%-5d  \x1b[30m║   "
            "\x1b[0;36mU/D Ratio Corrections \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║ \x1b[0;31m4800 Baud \x1b[1m%-5d   \x1b[0;31m38.4 Baud \x1b[1m%-5d  \x1b[30m║ "
            "\x1b[0;36mExternal Protocols Used \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║ \x1b[0;31m7200 Baud \x1b[1m%-5d   \x1b[0;31m57.6 Baud \x1b[1m%-5d  \x1b[30m║    "
            "\x1b[0;36mBatch Protocols Used \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ║ \x1b[0;31mError Correction Connection \x1b[1m%-5d  "
            "\x1b[30m║\x1b[10C\x1b[0;36mLocal Log On's \x1b[1m%-5d   \x1b[30m║\n"),
      cp437("   ╚════════════════════════════════════╩═════════════════════════════════╝\x1b[35m "
            "\x1b[D\x10\x1b[0m\x1b[255D"),
  };
}

inline std::vector<std::string> statisticsPlainLines() {
  // Neither form ends its last line with a line feed; the coloured one closes with a reset and a
  // move back to column 1 instead.
  return {
      cp437("\x02\x03                        %s Statistics\n"),
      cp437("                               for %s to %s\n"),
      cp437("   ╔══════════════[Door Usage]══════════╦═══════[Other Statistics]════════╗\n"),
      cp437("   ║        Door Bulletins Read %-5d   ║              Ansi Users %-5d   ║\n"),
      cp437("   ║              Doors Entered %-5d   ║              Mono Users %-5d   ║\n"),
      cp437("   ║           Dropped Carriers %-5d   ║               New Users %-5d   ║\n"),
      cp437("   ║       Menu Extensions Used %-5d   ║           Chat Requests %-5d   ║\n"),
      cp437("   ╠═══════[Message Base Usage]═════════╣     Main Bulletins Read %-5d   ║\n"),
      cp437("   ║   Private Messages Entered %-5d   ║     No Activity Logoffs %-5d   ║\n"),
      cp437("   ║    Public Messages Entered %-5d   ║           BBS #'s Added %-5d   ║\n"),
      cp437("   ║  Net-Mail Messages Entered %-5d   ║        Password Changes %-5d   ║\n"),
      cp437("   ║           Messages Deleted %-5d   ║       Password Failures %-5d   ║\n"),
      cp437("   ║     Comments Left To Sysop %-5d   ║    Phone Number Changes %-5d   ║\n"),
      cp437("   ║      LAKOTA Mail Door Used %-5d   ║          Files Uploaded %-5d   ║\n"),
      cp437("   ║      Special Messages Sent %-5d   ║ Files Uploaded To Sysop %-5d   ║\n"),
      cp437("   ╠═════════[Modem Connections]════════╣   FREE Files Downloaded %-5d   ║\n"),
      cp437("   ║  300 Baud %-5d   9600 Baud %-5d  ║        Files Downloaded %-5d   ║\n"),
      cp437("   ║ 1200 Baud %-5d   14.4 Baud %-5d  ║      U/D Ratio Breeches %-5d   ║\n"),
      cp437("   ║ 2400 Baud %-5d   19.2 Baud %-5d  ║   U/D Ratio Corrections %-5d   ║\n"),
      cp437("   ║ 4800 Baud %-5d   38.4 Baud %-5d  ║ External Protocols Used %-5d   ║\n"),
      cp437("   ║ 7200 Baud %-5d   57.6 Baud %-5d  ║    Batch Protocols Used %-5d   ║\n"),
      cp437("   ║ Error Correction Connection %-5d  ║          Local Log On's %-5d   ║\n"),
      cp437("   ╚════════════════════════════════════╩═════════════════════════════════╝\x10"),
  };
}

// Filled as a run would fill them: the BBS name "Sample Board BBS", the
// period 12-01-26 to 12-21-26, and counts that differ from line to line
// and from place to place (line k shows 100k + 1, 100k + 22, 100k + 333).
inline std::string sampleStatisticsBulletin(const std::vector<std::string>& lines) {
  // Nothing is added between the lines, since each but the last brings its own line feed; an empty
  // list gives an empty string.
  std::string out;
  for (size_t index = 0; index < lines.size(); ++index) {
    const char* format = lines[index].c_str();
    // Index 3, the fourth line, gets base 400 and shows 401 and 422. The endings 01, 22 and 33
    // keep any two counts apart, even across lines, so a value in the wrong place can be told.
    const int base = static_cast<int>(index + 1) * 100;
    // The text conversions stand in the first two lines, so these are picked by position: a number
    // passed for %s would be taken as a pointer.
    if (index == 0) {
      out += formatText(format, "Sample Board BBS");
    } else if (index == 1) {
      out += formatText(format, "12-01-26", "12-21-26");
    } else {
      out += formatText(format, base + 1, base + 22, base + 333);
    }
  }
  return out;
}

}  // namespace kestrel::testing

#endif
