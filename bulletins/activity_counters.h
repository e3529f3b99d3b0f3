// The event counts of one run, printed by the uploads and statistics
// bulletins. Counts are 32-bit and never wrap: a wider number widens its
// field in the bulletin.
#ifndef KESTREL_BULLETINS_ACTIVITY_COUNTERS_H_
#define KESTREL_BULLETINS_ACTIVITY_COUNTERS_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace kestrel {

struct ActivityCounters {
  // Raised by the caller log pass itself.
  int32_t callers = 0;
  int32_t filesUploaded = 0;
  int32_t newUsers = 0;
  // Raised by the line classifier.
  int32_t privateMessages = 0;
  int32_t publicMessages = 0;
  int32_t messagesDeleted = 0;
  int32_t sysopComments = 0;
  int32_t lakotaUses = 0;
  int32_t specialMessages = 0;
  int32_t connects300 = 0;
  int32_t connects1200 = 0;
  int32_t connects2400 = 0;
  int32_t connects4800 = 0;
  int32_t connects7200 = 0;
  int32_t connects9600 = 0;
  int32_t connects14400 = 0;
  int32_t connects19200 = 0;
  int32_t connects38400 = 0;
  int32_t connects57600 = 0;
  int32_t errorCorrectionConnects = 0;
  int32_t doorBulletinsRead = 0;
  int32_t doorsEntered = 0;
  int32_t droppedCarriers = 0;
  int32_t menuExtensions = 0;
  int32_t ansiUsers = 0;
  int32_t chatRequests = 0;
  int32_t mainBulletinsRead = 0;
  int32_t noActivityLogoffs = 0;
  int32_t bbsNumbersAdded = 0;
  int32_t passwordChanges = 0;
  int32_t passwordFailures = 0;
  int32_t filesDownloaded = 0;
  int32_t externalProtocols = 0;
  int32_t ratioBreeches = 0;
  int32_t ratioCorrections = 0;
  int32_t netMailEntered = 0;
  int32_t freeDownloads = 0;
  int32_t batchProtocols = 0;
  int32_t sysopUploads = 0;
  int32_t localLogons = 0;
  int32_t phoneChanges = 0;
};

// A counter by its name, as the board's history records it.
struct NamedCounter {
  std::string_view name;
  int32_t ActivityCounters::*counter;
};

// The 41 counters in the order of ActivityCounters, each under the name
// of its member.
std::span<const NamedCounter> namedCounters();

}  // namespace kestrel

#endif
