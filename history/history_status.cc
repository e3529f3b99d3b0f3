/*
 * Joins a status's path and reason into one unterminated line.
 */
#include "history/history_status.h"

namespace kestrel {

std::string historyFailureLine(const HistoryStatus& status) {
  return "History file " + status.path() + ": " + status.reason();
}

}  // namespace kestrel
