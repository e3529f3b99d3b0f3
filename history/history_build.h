// A history file made whole by the run that records into it first. A
// first run over a long log records millions of rows into a file that
// nobody reads yet: it fills the file under a name of its own, without
// the write-ahead log (each page written once, not twice) and without the
// indexes, which it makes at the end, and puts the file in place only
// when it is complete. A reader meanwhile finds no history, as before the
// run began, and never holds the run up.
#ifndef KESTREL_HISTORY_HISTORY_BUILD_H_
#define KESTREL_HISTORY_HISTORY_BUILD_H_

#include <functional>
#include <string>

#include "history/history_database.h"
#include "history/history_status.h"

namespace kestrel {

// The name a history at path is built under, beside it.
std::string historyBuildPath(const std::string& path);

// Builds the history at path, where no file stands: removes what a build
// stopped before left at its name, makes the file there with the
// current schema, fills it by fill (all in one transaction), makes the
// indexes, turns the write-ahead log on for the programs after it,
// flushes the file to disk and renames it to path. ok: the history is in
// place. On any failure, fill's included, or when a file has come to
// stand at path meanwhile (which is never replaced), nothing is left of
// the build and the failure is the answer.
HistoryStatus buildHistory(const std::string& path,
                           const std::function<HistoryStatus(HistoryDatabase&)>& fill);

}  // namespace kestrel

#endif
