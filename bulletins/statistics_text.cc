#include "bulletins/statistics_text.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "bulletins/bulletin_fields.h"
#include "text/cp437.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

constexpr size_t kStatisticsLines = 23;

// clang-format off
constexpr std::array<std::string_view, kStatisticsLines> kAnsiLines = {
    /*  1 */ "\x1b[255D\x1b[3C\x1b[0;1;35m \x1b[D\x02 \x1b[D\x03\x1b[21C%s Statistics\n",
    /*  2 */ "\x1b[31Cfor %s to %s\n",
    /*  3 */ "   \x1b[30m╔══════════════[\x1b[31mDoor Usage\x1b[30m]══════════╦═══════[\x1b[32mOther Statistics\x1b[30m]════════╗\n",
    /*  4 */ "   ║\x1b[8C\x1b[33mDoor Bulletins Read %-5d   \x1b[30m║\x1b[14C\x1b[0;36mAnsi Users \x1b[1m%-5d   \x1b[30m║\n",
    /*  5 */ "   ║\x1b[14C\x1b[33mDoors Entered %-5d   \x1b[30m║\x1b[14C\x1b[0;36mMono Users \x1b[1m%-5d   \x1b[30m║\n",
    /*  6 */ "   ║\x1b[11C\x1b[33mDropped Carriers %-5d   \x1b[30m║\x1b[15C\x1b[0;36mNew Users \x1b[1m%-5d   \x1b[30m║\n",
    /*  7 */ "   ║\x1b[7C\x1b[33mMenu Extensions Used %-5d   \x1b[30m║\x1b[11C\x1b[0;36mChat Requests \x1b[1m%-5d   \x1b[30m║\n",
    /*  8 */ "   ╠═══════[\x1b[36mMessage Base Usage\x1b[30m]═════════╣\x1b[5C\x1b[0;36mMain Bulletins Read \x1b[1m%-5d   \x1b[30m║\n",
    /*  9 */ "   ║   \x1b[0;32mPrivate Messages Entered \x1b[1m%-5d   \x1b[30m║\x1b[5C\x1b[0;36mNo Activity Logoffs \x1b[1m%-5d   \x1b[30m║\n",
    /* 10 */ "   ║    \x1b[0;32mPublic Messages Entered \x1b[1m%-5d   \x1b[30m║\x1b[11C\x1b[0;36mBBS #'s Added \x1b[1m%-5d   \x1b[30m║\n",
    /* 11 */ "   ║  \x1b[0;32mNet-Mail Messages Entered \x1b[1m%-5d   \x1b[30m║\x1b[8C\x1b[0;36mPassword Changes \x1b[1m%-5d   \x1b[30m║\n",
    /* 12 */ "   ║\x1b[11C\x1b[0;32mMessages Deleted \x1b[1m%-5d   \x1b[30m║\x1b[7C\x1b[0;36mPassword Failures \x1b[1m%-5d   \x1b[30m║\n",
    /* 13 */ "   ║\x1b[5C\x1b[0;32mComments Left To Sysop \x1b[1m%-5d   \x1b[30m║    \x1b[0;36mPhone Number Changes \x1b[1m%-5d   \x1b[30m║\n",
    /* 14 */ "   ║\x1b[6C\x1b[0;32mLAKOTA Mail Door Used \x1b[1m%-5d   \x1b[30m║\x1b[10C\x1b[0;36mFiles Uploaded \x1b[1m%-5d   \x1b[30m║\n",
    /* 15 */ "   ║\x1b[6C\x1b[0;32mSpecial Messages Sent \x1b[1m%-5d   \x1b[30m║ \x1b[0;36mFiles Uploaded To Sysop \x1b[1m%-5d   \x1b[30m║\n",
    /* 16 */ "   ╠═════════[\x1b[33mModem Connections\x1b[30m]════════╣   \x1b[0;36mFREE Files Downloaded \x1b[1m%-5d   \x1b[30m║\n",
    /* 17 */ "   ║  \x1b[0;31m300 Baud \x1b[1m%-5d   \x1b[0;31m9600 Baud \x1b[1m%-5d  \x1b[30m║\x1b[8C\x1b[0;36mFiles Downloaded \x1b[1m%-5d   \x1b[30m║\n",
    /* 18 */ "   ║ \x1b[0;31m1200 Baud \x1b[1m%-5d   \x1b[0;31m14.4 Baud \x1b[1m%-5d  \x1b[30m║\x1b[6C\x1b[0;36mU/D Ratio Breeches \x1b[1m%-5d   \x1b[30m║\n",
    /* 19 */ "   ║ \x1b[0;31m2400 Baud \x1b[1m%-5d   \x1b[0;31m19.2 Baud \x1b[1m%-5d  \x1b[30m║   \x1b[0;36mU/D Ratio Corrections \x1b[1m%-5d   \x1b[30m║\n",
    /* 20 */ "   ║ \x1b[0;31m4800 Baud \x1b[1m%-5d   \x1b[0;31m38.4 Baud \x1b[1m%-5d  \x1b[30m║ \x1b[0;36mExternal Protocols Used \x1b[1m%-5d   \x1b[30m║\n",
    /* 21 */ "   ║ \x1b[0;31m7200 Baud \x1b[1m%-5d   \x1b[0;31m57.6 Baud \x1b[1m%-5d  \x1b[30m║    \x1b[0;36mBatch Protocols Used \x1b[1m%-5d   \x1b[30m║\n",
    /* 22 */ "   ║ \x1b[0;31mError Correction Connection \x1b[1m%-5d  \x1b[30m║\x1b[10C\x1b[0;36mLocal Log On's \x1b[1m%-5d   \x1b[30m║\n",
    /* 23 */ "   ╚════════════════════════════════════╩═════════════════════════════════╝\x1b[35m \x1b[D\x10\x1b[0m\x1b[255D",
};

constexpr std::array<std::string_view, kStatisticsLines> kPlainLines = {
    /*  1 */ "\x02\x03                        %s Statistics\n",
    /*  2 */ "                               for %s to %s\n",
    /*  3 */ "   ╔══════════════[Door Usage]══════════╦═══════[Other Statistics]════════╗\n",
    /*  4 */ "   ║        Door Bulletins Read %-5d   ║              Ansi Users %-5d   ║\n",
    /*  5 */ "   ║              Doors Entered %-5d   ║              Mono Users %-5d   ║\n",
    /*  6 */ "   ║           Dropped Carriers %-5d   ║               New Users %-5d   ║\n",
    /*  7 */ "   ║       Menu Extensions Used %-5d   ║           Chat Requests %-5d   ║\n",
    /*  8 */ "   ╠═══════[Message Base Usage]═════════╣     Main Bulletins Read %-5d   ║\n",
    /*  9 */ "   ║   Private Messages Entered %-5d   ║     No Activity Logoffs %-5d   ║\n",
    /* 10 */ "   ║    Public Messages Entered %-5d   ║           BBS #'s Added %-5d   ║\n",
    /* 11 */ "   ║  Net-Mail Messages Entered %-5d   ║        Password Changes %-5d   ║\n",
    /* 12 */ "   ║           Messages Deleted %-5d   ║       Password Failures %-5d   ║\n",
    /* 13 */ "   ║     Comments Left To Sysop %-5d   ║    Phone Number Changes %-5d   ║\n",
    /* 14 */ "   ║      LAKOTA Mail Door Used %-5d   ║          Files Uploaded %-5d   ║\n",
    /* 15 */ "   ║      Special Messages Sent %-5d   ║ Files Uploaded To Sysop %-5d   ║\n",
    /* 16 */ "   ╠═════════[Modem Connections]════════╣   FREE Files Downloaded %-5d   ║\n",
    /* 17 */ "   ║  300 Baud %-5d   9600 Baud %-5d  ║        Files Downloaded %-5d   ║\n",
    /* 18 */ "   ║ 1200 Baud %-5d   14.4 Baud %-5d  ║      U/D Ratio Breeches %-5d   ║\n",
    /* 19 */ "   ║ 2400 Baud %-5d   19.2 Baud %-5d  ║   U/D Ratio Corrections %-5d   ║\n",
    /* 20 */ "   ║ 4800 Baud %-5d   38.4 Baud %-5d  ║ External Protocols Used %-5d   ║\n",
    /* 21 */ "   ║ 7200 Baud %-5d   57.6 Baud %-5d  ║    Batch Protocols Used %-5d   ║\n",
    /* 22 */ "   ║ Error Correction Connection %-5d  ║          Local Log On's %-5d   ║\n",
    /* 23 */ "   ╚════════════════════════════════════╩═════════════════════════════════╝\x10",
};
// clang-format on

int32_t monoUsers(const ActivityCounters& c) {
  return clampTo<int32_t>(int64_t{c.callers} - c.ansiUsers);
}

// Line k of both forms carries the same values.
std::string statisticsForm(const std::array<std::string_view, kStatisticsLines>& lines,
                           const ActivityCounters& c, const StatisticsPeriod& p) {
  std::string out;
  auto line = [&](size_t k, std::initializer_list<Field> values) {
    out += fillFields(cp437(lines[k - 1]), values);
  };
  line(1, {Field::asConfigured(p.bbsName)});
  line(2, {p.startDate, p.endDate});
  line(3, {});
  line(4, {c.doorBulletinsRead, c.ansiUsers});
  line(5, {c.doorsEntered, monoUsers(c)});
  line(6, {c.droppedCarriers, c.newUsers});
  line(7, {c.menuExtensions, c.chatRequests});
  line(8, {c.mainBulletinsRead});
  line(9, {c.privateMessages, c.noActivityLogoffs});
  line(10, {c.publicMessages, c.bbsNumbersAdded});
  line(11, {c.netMailEntered, c.passwordChanges});
  line(12, {c.messagesDeleted, c.passwordFailures});
  line(13, {c.sysopComments, c.phoneChanges});
  line(14, {c.lakotaUses, c.filesUploaded});
  line(15, {c.specialMessages, c.sysopUploads});
  line(16, {c.freeDownloads});
  line(17, {c.connects300, c.connects9600, c.filesDownloaded});
  line(18, {c.connects1200, c.connects14400, c.ratioBreeches});
  line(19, {c.connects2400, c.connects19200, c.ratioCorrections});
  line(20, {c.connects4800, c.connects38400, c.externalProtocols});
  line(21, {c.connects7200, c.connects57600, c.batchProtocols});
  line(22, {c.errorCorrectionConnects, c.localLogons});
  line(23, {});
  return out;
}

}  // namespace

std::string statisticsBulletinText(BulletinForm form, const ActivityCounters& counters,
                                   const StatisticsPeriod& period) {
  return statisticsForm(form == BulletinForm::kAnsi ? kAnsiLines : kPlainLines, counters, period);
}

}  // namespace kestrel
