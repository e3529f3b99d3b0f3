/*
 * Cuts single values out of caller log lines, for the greater part by finding a fixed text and
 * taking the characters at a set distance from it. The functions share no state and look only at
 * the line they are given. Where a text is sought and missing, the result is an empty string, or
 * nullopt from the two download functions.
 */
#include "board/caller_log_fields.h"

#include <algorithm>
#include <array>

#include "board/download_name.h"
#include "board/tally_record.h"

namespace kestrel {
namespace {

std::string_view withoutLineEnd(std::string_view line) {
  // Only the "\n" goes; a "\r" before it stays in the value, so "CALLER # 3298\r\n" gives
  // "3298\r".
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

// The text with the blanks among its first n characters dropped, cut to
// limit characters, made in one step.
std::string dropLeadingBlanks(std::string_view text, size_t n, size_t limit) {
  const size_t head = std::min(n, text.size());
  std::string out(std::min(text.size(), limit), '\0');
  size_t length = 0;
  for (size_t i = 0; i < head && length < out.size(); ++i)
    if (text[i] != ' ') out[length++] = text[i];
  // For "AL B SMITH" with n 4 and limit 22, the loop leaves "ALB", and the six characters from
  // index 4 follow: "ALB SMITH".
  const size_t rest = std::min(text.size() - head, out.size() - length);
  text.copy(out.data() + length, rest, head);
  out.resize(length + rest);
  return out;
}

}  // namespace

std::string callerNumberText(std::string_view line) {
  line = withoutLineEnd(line);
  // A record's first line begins with the text, as a rule.
  const size_t at = line.starts_with(kCallerRecordText) ? 0 : line.find(kCallerRecordText);
  if (at == std::string_view::npos) return {};
  // Gathered in place, then made into the text in one step.
  std::array<char, kCallerNumberLimit> kept;
  size_t length = 0;
  for (const char c : line.substr(at + kCallerRecordText.size())) {
    if (c == ' ') continue;
    // kept has no room past the limit, so this test must come before the store.
    if (length == kCallerNumberLimit) break;
    kept[length++] = c;
  }
  return std::string(kept.data(), length);
}

std::string dateAfterOn(std::string_view line) {
  constexpr std::string_view kOn = " on ";
  line = withoutLineEnd(line);
  const size_t at = line.find(kOn);
  if (at == std::string_view::npos) return {};
  return std::string(line.substr(at + kOn.size(), kDateLength));
}

std::string userNameOf(std::string_view line) {
  // The last match counts, as a name may itself hold "called at". At 0 there is no character
  // before it, and at - 1 would wrap around.
  const size_t at = line.rfind("called at");
  if (at == std::string_view::npos || at == 0) return {};
  return dropLeadingBlanks(line.substr(0, at - 1), 4, kPrintedUserNameLimit);
}

std::string uploadedFileName(std::string_view line) {
  line = withoutLineEnd(line);
  const size_t at = line.find(kUploadText);
  if (at == std::string_view::npos || at + 9 >= line.size()) return {};
  const size_t start = at + 9;
  // Starting one further on keeps a blank that opens the name: two blanks after "Uploaded" give "
  // LEADING.ZIP".
  size_t end = line.find(' ', start + 1);
  if (end == std::string_view::npos) end = line.size();
  return std::string(line.substr(start, std::min(end - start, kFileNameLimit)));
}

std::string uploadDescription(std::string_view line) {
  return dropLeadingBlanks(withoutLineEnd(line), 10, kDescriptionLimit);
}

namespace {

constexpr std::string_view kCalledAt = "called at ";
constexpr size_t kTimeLength = 5;

// What follows the last backslash of a download line, to the line's end.
std::optional<std::string_view> afterLastBackslash(std::string_view line) {
  const size_t backslash = download_name::lastBackslash(line);
  if (backslash == std::string_view::npos) return std::nullopt;
  return line.substr(backslash + 1);
}

}  // namespace

// The view points into line's characters and must not outlive them.
std::optional<std::string_view> downloadedFileName(std::string_view line) {
  const std::optional<std::string_view> rest = afterLastBackslash(line);
  if (!rest) return std::nullopt;
  return rest->substr(0, download_name::nameLength(*rest));
}

std::optional<TallyNameField> downloadedNameField(std::string_view line) {
  const std::optional<std::string_view> rest = afterLastBackslash(line);
  if (!rest) return std::nullopt;
  // The name has at most 13 characters, so it is rest that tells whether sixteen bytes are there:
  // "AB CDEFGHIJKLMNOPQ\n" has 19 and is read in place, "AB\n" has 3 and is not.
  const std::string_view name = rest->substr(0, download_name::nameLength(*rest));
  // Read in the line where it holds the field's sixteen bytes.
  return rest->size() >= 16 ? TallyNameField::inPlace(name) : TallyNameField::of(name);
}

std::string callTimeOf(std::string_view secondLine) {
  const size_t at = secondLine.find(kCalledAt);
  if (at == std::string_view::npos) return {};
  // Cut first, then stripped: "called at 9:05\n" gives "9:05\n" and then "9:05".
  return std::string(withoutLineEnd(secondLine.substr(at + kCalledAt.size(), kTimeLength)));
}

}  // namespace kestrel
