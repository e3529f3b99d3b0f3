/*
 * Gathers failed checks into one readable text, which stays empty while everything holds and is
 * bounded in findings and in bytes shown.
 */
#include "fuzz/finding.h"

#include "text/text_format.h"

namespace kestrel::fuzz {
namespace {

// Enough to see what went wrong without burying it.
constexpr int kFindingsKept = 8;
constexpr size_t kShownBytes = 300;

}  // namespace

std::string visible(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < kShownBytes; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a literal \x0a in the input cannot pass for a line feed.
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out += static_cast<char>(byte);
    } else {
      out += formatText("\\x%02x", byte);
    }
  }
  if (text.size() > kShownBytes) out += formatText("... (%zu bytes)", text.size());
  return out;
}

void Findings::check(bool holds, std::string_view what) {
  if (holds) return;
  // Counting goes on past the limit, but the ninth and later findings add no text.
  if (++count_ <= kFindingsKept) {
    text_ += what;
    text_ += '\n';
  }
}

void Findings::expectEqual(std::string_view what, std::string_view got, std::string_view want) {
  if (got == want) return;
  check(false,
        std::string(what) + ": got \"" + visible(got) + "\", want \"" + visible(want) + "\"");
}

}  // namespace kestrel::fuzz
