#include "board/failure_rows.h"

#include "board/state_files.h"
#include "console/open_failure.h"

namespace kestrel {
namespace {

void showMessage(Console& console, const Status& status) {
  switch (status.kind()) {
    case Status::Kind::kOk:
      return;
    case Status::Kind::kReadFailure:
      return showReadFailure(console, status.path());
    case Status::Kind::kWriteFailure:
      return showWriteFailure(console, status.path());
    case Status::Kind::kLockFailure:
      return showStopMessage(console, kRunLockMessage);
    case Status::Kind::kOpenFailure:
    case Status::Kind::kCollision:
      return showOpenFailure(console, status.path(), status.direction());
  }
}

}  // namespace

void showFailure(Console& console, const Status& status) {
  showMessage(console, status);
  showFailureReason(console, status.reason());
}

}  // namespace kestrel
