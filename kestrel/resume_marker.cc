#include "kestrel/resume_marker.h"

#include <cstdint>

#include "kestrel/tally_files.h"
#include "common/files.h"
#include "common/line_reader.h"
#include "common/text_format.h"

namespace kestrel {
namespace {

constexpr size_t kMarkerLimit = 50;

// FNV-1a, 64 bits: together with the size, two different tallies that a
// run could leave are told apart with certainty for all practical purposes.
uint64_t checksum(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

bool tallyMatches(const std::string& fingerprint) {
  std::string tally;
  if (readWholeFile(kTallyFile, tally) != ReadOutcome::kRead) return false;
  return tallyFingerprint(tally) == fingerprint;
}

}  // namespace

std::string readMarkerText(const std::string& path) {
  auto source = openInputFile(path);
  if (!source) return "";
  DosLineReader reader(*source, kMarkerLimit, LongLines::kCut);
  std::string_view line;
  if (!reader.next(line)) return "";
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return std::string(line);
}

bool writeMarkerFile(std::string_view markerText) {
  return writeFileAtomically(kMarkerFile, std::string(markerText) + "\n", OutputFile::Mode::kText);
}

std::string tallyFingerprint(std::string_view tallyBytes) {
  return formatText("%zu %016llx\n", tallyBytes.size(),
                    static_cast<unsigned long long>(checksum(tallyBytes)));
}

bool stagePendingMarker(std::string_view markerText, std::string_view newTallyBytes) {
  // The fingerprint first: a staged marker never exists without it.
  const bool staged = writeFileAtomically(kMarkerCheckFile, tallyFingerprint(newTallyBytes),
                                          OutputFile::Mode::kBinary) &&
                      writeFileAtomically(kPendingMarkerFile, std::string(markerText) + "\n",
                                          OutputFile::Mode::kText);
  if (!staged) discardPendingMarker();
  return staged;
}

bool finishPendingMarker() {
  if (!replaceFile(kPendingMarkerFile, kMarkerFile)) return false;
  removeFile(kMarkerCheckFile);
  return true;
}

void discardPendingMarker() {
  // The marker before its fingerprint, so that a stop in between leaves a
  // fingerprint alone, which means nothing.
  if (fileExists(kPendingMarkerFile) && !removeFile(kPendingMarkerFile)) return;
  removeFile(kMarkerCheckFile);
}

std::string recoverPendingMarker() {
  std::string fingerprint;
  if (fileExists(kPendingMarkerFile) && readWholeFile(kMarkerCheckFile, fingerprint) == ReadOutcome::kRead &&
      tallyMatches(fingerprint)) {
    return finishPendingMarker() ? kMarkerFile : kPendingMarkerFile;
  }
  discardPendingMarker();
  return kMarkerFile;
}

}  // namespace kestrel
