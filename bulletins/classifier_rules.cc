/*
 * Ties phrases of log lines to members of ActivityCounters, each with a signed change, and hands
 * the table out as a read-only view. A pointer to member names the counter, so applying a rule
 * needs no branch per event. Phrases may overlap on purpose: a line with "  Downloaded >> "
 * matches both download rows, and +1 and -1 leave filesDownloaded unchanged. Elsewhere the exact
 * text keeps events apart: the leading blank of " Public msg entered at" keeps it from matching
 * "Non-Public msg entered at".
 */
#include "bulletins/classifier_rules.h"

namespace kestrel {
namespace {

using AC = ActivityCounters;

// clang-format off
constexpr ClassifierRule kRules[] = {
    {"Non-Public msg entered at", "", &AC::privateMessages, +1},
    {" Public msg entered at", "", &AC::publicMessages, +1},
    {"Message deleted at", "", &AC::messagesDeleted, +1},
    {"Comment left for Sysop at ", "", &AC::sysopComments, +1},
    {"LAKOTA used at", "", &AC::lakotaUses, +1},
    {"Special message sent and erased!", "", &AC::specialMessages, +1},
    {"300 bps.", "", &AC::connects300, +1},
    {"1200 bps.", "", &AC::connects1200, +1},
    {"2400 bps.", "", &AC::connects2400, +1},
    {"4800 bps.", "", &AC::connects4800, +1},
    {"9600 bps.", "", &AC::connects9600, +1},
    {"7200 bps.", "", &AC::connects7200, +1},
    {"14400 bps.", "", &AC::connects14400, +1},
    {"19200 bps.", "", &AC::connects19200, +1},
    {"38400 bps.", "", &AC::connects38400, +1},
    {"57600 bps.", "", &AC::connects57600, +1},
    {"Error Correction Connection.", "", &AC::errorCorrectionConnects, +1},
    {"Door Bulletin No.", "", &AC::doorBulletinsRead, +1},
    {"Executed Door", "", &AC::doorsEntered, +1},
    {"Improper return from door at", "", &AC::droppedCarriers, +1},
    {"EXTENSION", "", &AC::menuExtensions, +1},
    {"  SFEXTEND - ", " Entered At ", &AC::menuExtensions, +1},
    {"  SFExtend - ", " Entered At ", &AC::menuExtensions, +1},
    {"ANSI Color Graphics Selected.", "", &AC::ansiUsers, +1},
    {"Requested CHAT at", "", &AC::chatRequests, +1},
    {"  Bulletin No. ", "", &AC::mainBulletinsRead, +1},
    {"No activity log off at", "", &AC::noActivityLogoffs, +1},
    {"Changed password at", "", &AC::passwordChanges, +1},
    {"Incorrect password at ", "", &AC::passwordFailures, +1},
    {kDownloadedText, "", &AC::filesDownloaded, +1},
    {kMarkedDownloadText, "", &AC::filesDownloaded, -1},
    {"External file transfer at ", "", &AC::externalProtocols, +1},
    {" added to BBS listing at ", "", &AC::bbsNumbersAdded, +1},
    {"Security level changed per U/D ratio breech.", "", &AC::ratioBreeches, +1},
    {"Security level changed per U/D ratio correction.", "", &AC::ratioCorrections, +1},
    {" - Net-Mail - ", "", &AC::netMailEntered, +1},
    {" (NC) at ", "", &AC::freeDownloads, +1},
    {"Batch transfer invoked at ", "", &AC::batchProtocols, +1},
    {"FOR SYSOP ONLY at ", "", &AC::sysopUploads, +1},
    {"  LOCAL LOG ON", "", &AC::localLogons, +1},
    {"Changed phone number (OLD #", "", &AC::phoneChanges, +1},
};
// clang-format on

}  // namespace

// The table lives as long as the program, so the span may be kept. Its length follows the array,
// and a new row needs no count changed. Before adding one, check whether its phrase occurs inside
// another row's, since a line would then match both.
std::span<const ClassifierRule> classifierRules() { return kRules; }

}  // namespace kestrel
