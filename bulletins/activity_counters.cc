/*
 * Ties each counter's name to a pointer to its member, so that code can walk the counts by name
 * without a list of its own. The table is constant and holds no counts: a caller applies an
 * entry's pointer to its own ActivityCounters, to read or to write.
 */
#include "bulletins/activity_counters.h"

#include <array>

namespace kestrel {
namespace {

using AC = ActivityCounters;

// The size is written out, so a new counter needs a higher number here as well as its row. One row
// too many does not compile, but one too few does, and leaves a last entry with an empty name and
// a null member pointer.
constexpr std::array<NamedCounter, 41> kNamedCounters = {{
    {"callers", &AC::callers},
    {"filesUploaded", &AC::filesUploaded},
    {"newUsers", &AC::newUsers},
    {"privateMessages", &AC::privateMessages},
    {"publicMessages", &AC::publicMessages},
    {"messagesDeleted", &AC::messagesDeleted},
    {"sysopComments", &AC::sysopComments},
    {"lakotaUses", &AC::lakotaUses},
    {"specialMessages", &AC::specialMessages},
    {"connects300", &AC::connects300},
    {"connects1200", &AC::connects1200},
    {"connects2400", &AC::connects2400},
    {"connects4800", &AC::connects4800},
    {"connects7200", &AC::connects7200},
    {"connects9600", &AC::connects9600},
    {"connects14400", &AC::connects14400},
    {"connects19200", &AC::connects19200},
    {"connects38400", &AC::connects38400},
    {"connects57600", &AC::connects57600},
    {"errorCorrectionConnects", &AC::errorCorrectionConnects},
    {"doorBulletinsRead", &AC::doorBulletinsRead},
    {"doorsEntered", &AC::doorsEntered},
    {"droppedCarriers", &AC::droppedCarriers},
    {"menuExtensions", &AC::menuExtensions},
    {"ansiUsers", &AC::ansiUsers},
    {"chatRequests", &AC::chatRequests},
    {"mainBulletinsRead", &AC::mainBulletinsRead},
    {"noActivityLogoffs", &AC::noActivityLogoffs},
    {"bbsNumbersAdded", &AC::bbsNumbersAdded},
    {"passwordChanges", &AC::passwordChanges},
    {"passwordFailures", &AC::passwordFailures},
    {"filesDownloaded", &AC::filesDownloaded},
    {"externalProtocols", &AC::externalProtocols},
    {"ratioBreeches", &AC::ratioBreeches},
    {"ratioCorrections", &AC::ratioCorrections},
    {"netMailEntered", &AC::netMailEntered},
    {"freeDownloads", &AC::freeDownloads},
    {"batchProtocols", &AC::batchProtocols},
    {"sysopUploads", &AC::sysopUploads},
    {"localLogons", &AC::localLogons},
    {"phoneChanges", &AC::phoneChanges},
}};

}  // namespace

// The span views a table of static storage, so it stays valid for the whole run.
std::span<const NamedCounter> namedCounters() { return kNamedCounters; }

}  // namespace kestrel
