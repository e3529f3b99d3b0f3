/*
 * Holds the fixed table that ties log texts to counters, handed out as a read-only view. Some
 * texts depend on their blanks: the one that opens rule 2 keeps it from matching "Non-Public msg
 * entered at", and the two that open rule 26 keep it from matching "Door Bulletin No.". A marked
 * download matches rules 30 and 31, so its +1 and -1 leave filesDownloaded unchanged. No rate text
 * is contained in another: "19200 bps." does not hold "1200 bps.", for example. Check a new text
 * against the others in the same way.
 */
#include "bulletins/classifier_rules.h"

#include <array>

namespace kestrel {
namespace {

using AC = ActivityCounters;

// clang-format off
constexpr std::array<ClassifierRule, 41> kRules = {{
    /*  1 */ {"Non-Public msg entered at", "", &AC::privateMessages, +1},
    /*  2 */ {" Public msg entered at", "", &AC::publicMessages, +1},
    /*  3 */ {"Message deleted at", "", &AC::messagesDeleted, +1},
    /*  4 */ {"Comment left for Sysop at ", "", &AC::sysopComments, +1},
    /*  5 */ {"LAKOTA used at", "", &AC::lakotaUses, +1},
    /*  6 */ {"Special message sent and erased!", "", &AC::specialMessages, +1},
    /*  7 */ {"300 bps.", "", &AC::connects300, +1},
    /*  8 */ {"1200 bps.", "", &AC::connects1200, +1},
    /*  9 */ {"2400 bps.", "", &AC::connects2400, +1},
    /* 10 */ {"4800 bps.", "", &AC::connects4800, +1},
    /* 11 */ {"9600 bps.", "", &AC::connects9600, +1},
    /* 12 */ {"7200 bps.", "", &AC::connects7200, +1},
    /* 13 */ {"14400 bps.", "", &AC::connects14400, +1},
    /* 14 */ {"19200 bps.", "", &AC::connects19200, +1},
    /* 15 */ {"38400 bps.", "", &AC::connects38400, +1},
    /* 16 */ {"57600 bps.", "", &AC::connects57600, +1},
    /* 17 */ {"Error Correction Connection.", "", &AC::errorCorrectionConnects, +1},
    /* 18 */ {"Door Bulletin No.", "", &AC::doorBulletinsRead, +1},
    /* 19 */ {"Executed Door", "", &AC::doorsEntered, +1},
    /* 20 */ {"Improper return from door at", "", &AC::droppedCarriers, +1},
    /* 21 */ {"EXTENSION", "", &AC::menuExtensions, +1},
    /* 22 */ {"  SFEXTEND - ", " Entered At ", &AC::menuExtensions, +1},
    /* 23 */ {"  SFExtend - ", " Entered At ", &AC::menuExtensions, +1},
    /* 24 */ {"ANSI Color Graphics Selected.", "", &AC::ansiUsers, +1},
    /* 25 */ {"Requested CHAT at", "", &AC::chatRequests, +1},
    /* 26 */ {"  Bulletin No. ", "", &AC::mainBulletinsRead, +1},
    /* 27 */ {"No activity log off at", "", &AC::noActivityLogoffs, +1},
    /* 28 */ {"Changed password at", "", &AC::passwordChanges, +1},
    /* 29 */ {"Incorrect password at ", "", &AC::passwordFailures, +1},
    /* 30 */ {kDownloadedText, "", &AC::filesDownloaded, +1},
    /* 31 */ {kMarkedDownloadText, "", &AC::filesDownloaded, -1},
    /* 32 */ {"External file transfer at ", "", &AC::externalProtocols, +1},
    /* 33 */ {" added to BBS listing at ", "", &AC::bbsNumbersAdded, +1},
    /* 34 */ {"Security level changed per U/D ratio breech.", "", &AC::ratioBreeches, +1},
    /* 35 */ {"Security level changed per U/D ratio correction.", "", &AC::ratioCorrections, +1},
    /* 36 */ {" - Net-Mail - ", "", &AC::netMailEntered, +1},
    /* 37 */ {" (NC) at ", "", &AC::freeDownloads, +1},
    /* 38 */ {"Batch transfer invoked at ", "", &AC::batchProtocols, +1},
    /* 39 */ {"FOR SYSOP ONLY at ", "", &AC::sysopUploads, +1},
    /* 40 */ {"  LOCAL LOG ON", "", &AC::localLogons, +1},
    /* 41 */ {"Changed phone number (OLD #", "", &AC::phoneChanges, +1},
}};
// clang-format on

}  // namespace

// The view points at static storage, so it stays valid for the whole run. The array size must
// follow the table: with fewer than 41 rows the compiler fills the rest with rules that have an
// empty text and a null counter.
std::span<const ClassifierRule> classifierRules() { return kRules; }

}  // namespace kestrel
