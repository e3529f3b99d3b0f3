#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

#include "platform/fatal_signal.h"

namespace kestrel {
namespace {

// A slot is free, being filled in by the program, or in use. The handler
// looks only at slots in use, so it never sees a half-copied path.
enum SlotState : int { kFree, kFilling, kInUse };

struct Slot {
  std::atomic<int> state{kFree};
  CleanupAction action = nullptr;
  char path[PATH_MAX] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slot states");

std::array<Slot, kCleanupSlots> slots;
std::atomic<int> cleaning{0};

// The signals watched so far, and the mask to go back to when the
// outermost FatalSignalsHeld ends.
sigset_t watchedSignals;
bool watchedSignalsReady = false;
sigset_t maskBeforeHold;
int holdDepth = 0;

void noteWatched(int signal) {
  if (!watchedSignalsReady) ::sigemptyset(&watchedSignals);
  watchedSignalsReady = true;
  ::sigaddset(&watchedSignals, signal);
}

void cleanUp() {
  for (int i = kCleanupSlots - 1; i >= 0; --i) {
    Slot& slot = slots[static_cast<size_t>(i)];
    if (slot.state.load() != kInUse || slot.action == nullptr) continue;
    slot.action();
  }
  for (Slot& slot : slots) {
    if (slot.state.load() == kInUse && slot.action == nullptr) ::unlink(slot.path);
  }
}

void onFatalSignal(int signal) {
  if (cleaning.exchange(1) == 0) cleanUp();
  // The signal stays blocked until this handler returns; then it is
  // delivered again with its default action and ends the program.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  ::raise(signal);
}

void watch(int signal) {
  noteWatched(signal);
  struct sigaction previous {};
  if (::sigaction(signal, nullptr, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN || previous.sa_handler == onFatalSignal) return;
  struct sigaction handler {};
  handler.sa_handler = onFatalSignal;
  // Every other signal waits while the list is worked through.
  ::sigfillset(&handler.sa_mask);
  ::sigaction(signal, &handler, nullptr);
}

void watchDefaultSignals() {
  static const bool watched = [] {
    watch(SIGINT);
    watch(SIGTERM);
    watch(SIGHUP);
    return true;
  }();
  (void)watched;
}

CleanupHandle claim(CleanupAction action, const std::string& path) {
  watchDefaultSignals();
  if (action == nullptr && (path.empty() || path.size() >= PATH_MAX)) return kNoCleanup;
  for (int i = 0; i < kCleanupSlots; ++i) {
    Slot& slot = slots[static_cast<size_t>(i)];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    slot.action = action;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(kInUse);
    return i;
  }
  return kNoCleanup;
}

}  // namespace

CleanupHandle addCleanupPath(const std::string& path) { return claim(nullptr, path); }

CleanupHandle addCleanupAction(CleanupAction action) {
  if (action == nullptr) return kNoCleanup;
  return claim(action, std::string());
}

void removeCleanup(CleanupHandle handle) {
  if (handle < 0 || handle >= kCleanupSlots) return;
  slots[static_cast<size_t>(handle)].state.store(kFree);
}

void watchFatalSignal(int signal) {
  watchDefaultSignals();
  watch(signal);
}

FatalSignalsHeld::FatalSignalsHeld() {
  watchDefaultSignals();
  if (holdDepth++ == 0) ::sigprocmask(SIG_BLOCK, &watchedSignals, &maskBeforeHold);
}

FatalSignalsHeld::~FatalSignalsHeld() {
  if (--holdDepth == 0) ::sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

}  // namespace kestrel
