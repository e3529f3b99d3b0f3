/*
 * Turns the history setting into a path, or into none, and then judges what lies at that path
 * against the use intended for it. Refusals carry the path as given and a reason in plain words.
 */
#include <string_view>

#include "history/history_database.h"
#include "platform/file_kind.h"

namespace kestrel {
namespace {

using Kind = HistoryStatus::Kind;

HistoryStatus notUsable(const std::string& path, std::string reason) {
  return HistoryStatus::failure(Kind::kNotUsable, path, std::move(reason));
}

}  // namespace

// Null is tested before a string_view is built from value. Text other than kNoHistory is returned
// as it stands.
std::optional<std::string> historyFileSetting(const char* value) {
  if (value == nullptr || *value == '\0') return kDefaultHistoryFile;
  if (std::string_view(value) == kNoHistory) return std::nullopt;
  return value;
}

HistoryStatus historyFileToOpen(const std::string& path, HistoryDatabase::Use use,
                                std::string& fileToOpen) {
  const FileKind found = fileKindAt(path);
  // Set before the verdict, so the caller's string is overwritten even when a failure is returned.
  fileToOpen = found.file;
  switch (found.kind) {
    case FileKind::Kind::kRegular:
      return HistoryStatus::ok();
    case FileKind::Kind::kMissing:
      // Recording and building may start without a file; other uses need one that exists.
      if (use == HistoryDatabase::Use::kRecord || use == HistoryDatabase::Use::kBuild)
        return HistoryStatus::ok();
      return HistoryStatus::failure(Kind::kMissing, path, "it does not exist");
    case FileKind::Kind::kDirectory:
      return notUsable(path, "it is a directory");
    case FileKind::Kind::kFifo:
      return notUsable(path, "it is a FIFO, not a regular file");
    case FileKind::Kind::kOther:
      return notUsable(path, "it is not a regular file");
    case FileKind::Kind::kForeignLink:
      return notUsable(path, "it is a symbolic link that belongs to another user");
    case FileKind::Kind::kBrokenLink:
      return notUsable(path, "its symbolic link leads nowhere (" + found.reason + ")");
    case FileKind::Kind::kUnknown:
    default:
      return notUsable(path, found.reason);
  }
}

}  // namespace kestrel
