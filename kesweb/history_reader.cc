#include "kesweb/history_reader.h"

namespace kestrel {

OpenedHistory openHistory(const std::string& path) {
  if (path.empty()) return OpenedHistory{nullptr, "This board keeps no history."};
  return OpenedHistory{nullptr, "The board's history is not available."};
}

}  // namespace kestrel
