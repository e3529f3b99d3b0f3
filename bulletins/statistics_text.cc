/*
 * Builds the whole statistics bulletin as one string from the table kLines, which pairs every
 * line's ANSI and plain text with one shared list of values. statisticsBulletinText walks the
 * table in order and picks one of the two texts for each line. appendLine then turns the line's
 * values into fields through fieldOf and fills them into that text. A value is either a pointer to
 * a counter or a PeriodValue, so the table holds no numbers itself and reads them from the
 * counters and period passed in. Nothing is kept between calls.
 */
#include "bulletins/statistics_text.h"

#include <cstdint>
#include <iterator>
#include <variant>
#include <vector>

#include "bulletins/bulletin_fields.h"
#include "text/cp437.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

using AC = ActivityCounters;

// A value that a line shows besides the counters: the period's parts,
// and mono users (callers less ANSI users).
enum class PeriodValue { kBbsName, kStartDate, kEndDate, kMonoUsers };
// These short names let a row of kLines list period values as plainly as its counter pointers, as
// in {kStartDate, kEndDate}.
constexpr PeriodValue kBbsName = PeriodValue::kBbsName;
constexpr PeriodValue kStartDate = PeriodValue::kStartDate;
constexpr PeriodValue kEndDate = PeriodValue::kEndDate;
constexpr PeriodValue kMonoUsers = PeriodValue::kMonoUsers;

using LineValue = std::variant<int32_t AC::*, PeriodValue>;

// One line of the bulletin: its ANSI text, its plain text and the values
// both carry, in the order of their fields. A counter the bulletin shows
// is one line here (or one more value of a line).
struct StatisticsLine {
  // Holds escape sequences between the words. Many of them move the cursor right in place of
  // spaces: "\x1b[8C" before "Door Bulletins Read" covers the eight blanks the plain text spells
  // out. A change to a label's width has to be made in both texts to keep the box's borders
  // aligned.
  std::string_view ansi;
  std::string_view plain;
  // One value for each % field, counted from left to right, and empty for a line of pure frame.
  // The "300 Baud" line has three: connects300, connects9600, filesDownloaded. Counters all have
  // the same type, so two swapped entries still compile and print under each other's labels.
  std::vector<LineValue> values;
};

// clang-format off
const StatisticsLine kLines[] = {
    {"\x1b[255D\x1b[3C\x1b[0;1;35m \x1b[D\x02 \x1b[D\x03\x1b[21C%s Statistics\n",
     "\x02\x03                        %s Statistics\n",
     {kBbsName}},
    {"\x1b[31Cfor %s to %s\n",
     "                               for %s to %s\n",
     {kStartDate, kEndDate}},
    {"   \x1b[30m╔══════════════[\x1b[31mDoor Usage\x1b[30m]══════════╦═══════[\x1b[32mOther Statistics\x1b[30m]════════╗\n",
     "   ╔══════════════[Door Usage]══════════╦═══════[Other Statistics]════════╗\n",
     {}},
    {"   ║\x1b[8C\x1b[33mDoor Bulletins Read %-5d   \x1b[30m║\x1b[14C\x1b[0;36mAnsi Users \x1b[1m%-5d   \x1b[30m║\n",
     "   ║        Door Bulletins Read %-5d   ║              Ansi Users %-5d   ║\n",
     {&AC::doorBulletinsRead, &AC::ansiUsers}},
    {"   ║\x1b[14C\x1b[33mDoors Entered %-5d   \x1b[30m║\x1b[14C\x1b[0;36mMono Users \x1b[1m%-5d   \x1b[30m║\n",
     "   ║              Doors Entered %-5d   ║              Mono Users %-5d   ║\n",
     {&AC::doorsEntered, kMonoUsers}},
    {"   ║\x1b[11C\x1b[33mDropped Carriers %-5d   \x1b[30m║\x1b[15C\x1b[0;36mNew Users \x1b[1m%-5d   \x1b[30m║\n",
     "   ║           Dropped Carriers %-5d   ║               New Users %-5d   ║\n",
     {&AC::droppedCarriers, &AC::newUsers}},
    {"   ║\x1b[7C\x1b[33mMenu Extensions Used %-5d   \x1b[30m║\x1b[11C\x1b[0;36mChat Requests \x1b[1m%-5d   \x1b[30m║\n",
     "   ║       Menu Extensions Used %-5d   ║           Chat Requests %-5d   ║\n",
     {&AC::menuExtensions, &AC::chatRequests}},
    {"   ╠═══════[\x1b[36mMessage Base Usage\x1b[30m]═════════╣\x1b[5C\x1b[0;36mMain Bulletins Read \x1b[1m%-5d   \x1b[30m║\n",
     "   ╠═══════[Message Base Usage]═════════╣     Main Bulletins Read %-5d   ║\n",
     {&AC::mainBulletinsRead}},
    {"   ║   \x1b[0;32mPrivate Messages Entered \x1b[1m%-5d   \x1b[30m║\x1b[5C\x1b[0;36mNo Activity Logoffs \x1b[1m%-5d   \x1b[30m║\n",
     "   ║   Private Messages Entered %-5d   ║     No Activity Logoffs %-5d   ║\n",
     {&AC::privateMessages, &AC::noActivityLogoffs}},
    {"   ║    \x1b[0;32mPublic Messages Entered \x1b[1m%-5d   \x1b[30m║\x1b[11C\x1b[0;36mBBS #'s Added \x1b[1m%-5d   \x1b[30m║\n",
     "   ║    Public Messages Entered %-5d   ║           BBS #'s Added %-5d   ║\n",
     {&AC::publicMessages, &AC::bbsNumbersAdded}},
    {"   ║  \x1b[0;32mNet-Mail Messages Entered \x1b[1m%-5d   \x1b[30m║\x1b[8C\x1b[0;36mPassword Changes \x1b[1m%-5d   \x1b[30m║\n",
     "   ║  Net-Mail Messages Entered %-5d   ║        Password Changes %-5d   ║\n",
     {&AC::netMailEntered, &AC::passwordChanges}},
    {"   ║\x1b[11C\x1b[0;32mMessages Deleted \x1b[1m%-5d   \x1b[30m║\x1b[7C\x1b[0;36mPassword Failures \x1b[1m%-5d   \x1b[30m║\n",
     "   ║           Messages Deleted %-5d   ║       Password Failures %-5d   ║\n",
     {&AC::messagesDeleted, &AC::passwordFailures}},
    {"   ║\x1b[5C\x1b[0;32mComments Left To Sysop \x1b[1m%-5d   \x1b[30m║    \x1b[0;36mPhone Number Changes \x1b[1m%-5d   \x1b[30m║\n",
     "   ║     Comments Left To Sysop %-5d   ║    Phone Number Changes %-5d   ║\n",
     {&AC::sysopComments, &AC::phoneChanges}},
    {"   ║\x1b[6C\x1b[0;32mLAKOTA Mail Door Used \x1b[1m%-5d   \x1b[30m║\x1b[10C\x1b[0;36mFiles Uploaded \x1b[1m%-5d   \x1b[30m║\n",
     "   ║      LAKOTA Mail Door Used %-5d   ║          Files Uploaded %-5d   ║\n",
     {&AC::lakotaUses, &AC::filesUploaded}},
    {"   ║\x1b[6C\x1b[0;32mSpecial Messages Sent \x1b[1m%-5d   \x1b[30m║ \x1b[0;36mFiles Uploaded To Sysop \x1b[1m%-5d   \x1b[30m║\n",
     "   ║      Special Messages Sent %-5d   ║ Files Uploaded To Sysop %-5d   ║\n",
     {&AC::specialMessages, &AC::sysopUploads}},
    {"   ╠═════════[\x1b[33mModem Connections\x1b[30m]════════╣   \x1b[0;36mFREE Files Downloaded \x1b[1m%-5d   \x1b[30m║\n",
     "   ╠═════════[Modem Connections]════════╣   FREE Files Downloaded %-5d   ║\n",
     {&AC::freeDownloads}},
    {"   ║  \x1b[0;31m300 Baud \x1b[1m%-5d   \x1b[0;31m9600 Baud \x1b[1m%-5d  \x1b[30m║\x1b[8C\x1b[0;36mFiles Downloaded \x1b[1m%-5d   \x1b[30m║\n",
     "   ║  300 Baud %-5d   9600 Baud %-5d  ║        Files Downloaded %-5d   ║\n",
     {&AC::connects300, &AC::connects9600, &AC::filesDownloaded}},
    {"   ║ \x1b[0;31m1200 Baud \x1b[1m%-5d   \x1b[0;31m14.4 Baud \x1b[1m%-5d  \x1b[30m║\x1b[6C\x1b[0;36mU/D Ratio Breeches \x1b[1m%-5d   \x1b[30m║\n",
     "   ║ 1200 Baud %-5d   14.4 Baud %-5d  ║      U/D Ratio Breeches %-5d   ║\n",
     {&AC::connects1200, &AC::connects14400, &AC::ratioBreeches}},
    {"   ║ \x1b[0;31m2400 Baud \x1b[1m%-5d   \x1b[0;31m19.2 Baud \x1b[1m%-5d  \x1b[30m║   \x1b[0;36mU/D Ratio Corrections \x1b[1m%-5d   \x1b[30m║\n",
     "   ║ 2400 Baud %-5d   19.2 Baud %-5d  ║   U/D Ratio Corrections %-5d   ║\n",
     {&AC::connects2400, &AC::connects19200, &AC::ratioCorrections}},
    {"   ║ \x1b[0;31m4800 Baud \x1b[1m%-5d   \x1b[0;31m38.4 Baud \x1b[1m%-5d  \x1b[30m║ \x1b[0;36mExternal Protocols Used \x1b[1m%-5d   \x1b[30m║\n",
     "   ║ 4800 Baud %-5d   38.4 Baud %-5d  ║ External Protocols Used %-5d   ║\n",
     {&AC::connects4800, &AC::connects38400, &AC::externalProtocols}},
    {"   ║ \x1b[0;31m7200 Baud \x1b[1m%-5d   \x1b[0;31m57.6 Baud \x1b[1m%-5d  \x1b[30m║    \x1b[0;36mBatch Protocols Used \x1b[1m%-5d   \x1b[30m║\n",
     "   ║ 7200 Baud %-5d   57.6 Baud %-5d  ║    Batch Protocols Used %-5d   ║\n",
     {&AC::connects7200, &AC::connects57600, &AC::batchProtocols}},
    {"   ║ \x1b[0;31mError Correction Connection \x1b[1m%-5d  \x1b[30m║\x1b[10C\x1b[0;36mLocal Log On's \x1b[1m%-5d   \x1b[30m║\n",
     "   ║ Error Correction Connection %-5d  ║          Local Log On's %-5d   ║\n",
     {&AC::errorCorrectionConnects, &AC::localLogons}},
    {"   ╚════════════════════════════════════╩═════════════════════════════════╝\x1b[35m \x1b[D\x10\x1b[0m\x1b[255D",
     "   ╚════════════════════════════════════╩═════════════════════════════════╝\x10",
     {}},
};
// clang-format on

int32_t monoUsers(const ActivityCounters& c) {
  // Widened to 64 bits before subtracting, since the difference of two 32-bit counts may not fit
  // in 32: 2147483647 less -1 is 2147483648, one past the top, which clampTo brings back into
  // range.
  return clampTo<int32_t>(int64_t{c.callers} - c.ansiUsers);
}

// Resolves one table entry to what its field shows: a number for a counter or for mono users, a
// text for the name and the dates.
Field fieldOf(const LineValue& value, const ActivityCounters& c, const StatisticsPeriod& p) {
  // get_if gives null when the entry is a PeriodValue. Otherwise the inner star yields the member
  // pointer stored in the entry, and ".*" reads that counter from c.
  if (const auto* counter = std::get_if<int32_t AC::*>(&value)) return c.**counter;
  switch (std::get<PeriodValue>(value)) {
    case PeriodValue::kBbsName:
      // Marked as configured so that escape bytes in the name reach the output unchanged; the
      // dates below go without this mark and are treated as caller text, so "12-0", a zero byte
      // and "9-93" come out as "12-0".
      return Field::asConfigured(p.bbsName);
    case PeriodValue::kStartDate:
      return p.startDate;
    case PeriodValue::kEndDate:
      return p.endDate;
    case PeriodValue::kMonoUsers:
      // Leaves the switch for the return below it, so the function ends in a return on every path.
      // With no default case, a compiler can warn when a new PeriodValue isn't handled here.
      break;
  }
  return monoUsers(c);
}

// Takes the chosen text apart from the line, which supplies only its values, so both forms share
// this one path.
void appendLine(std::string& out, const StatisticsLine& line, std::string_view literal,
                const ActivityCounters& c, const StatisticsPeriod& p) {
  std::vector<Field> values;
  for (const LineValue& value : line.values) values.push_back(fieldOf(value, c, p));
  // Only the literal goes through cp437 here; the values are handed over separately and meet it
  // after that conversion.
  appendFields(out, cp437(literal), values);
}

}  // namespace

// Taken from the table, so a new row is counted without another edit. It holds for both forms, as
// each row gives one line to each.
size_t statisticsLineCount() { return std::size(kLines); }

// Reads the counters as they stand at the call. Lines still gathered in a RuleCounts aren't in
// them yet, so settled() has to come first.
std::string statisticsBulletinText(BulletinForm form, const ActivityCounters& counters,
                                   const StatisticsPeriod& period) {
  std::string out;
  // Table order is the order on screen, and the form is the same for every line of a call.
  for (const StatisticsLine& line : kLines)
    appendLine(out, line, form == BulletinForm::kAnsi ? line.ansi : line.plain, counters, period);
  // Ends with the box's bottom border and no line end. In the ANSI form, the last bytes reset the
  // colours and move the cursor back to the left edge.
  return out;
}

}  // namespace kestrel
