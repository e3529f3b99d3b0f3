/*
 * Writes a PassState as lines of blank-separated words and reads such text back. encodePassState
 * puts the version line, the field lines and a check line together; parsePassState tests the
 * version and the checksum first and only then lets parseBody take the fields. fields and
 * parseBody mirror each other, with the same lines in the same order and the same number of words,
 * so a change in one needs its match in the other. BodyReader carries the unread text and a
 * failure flag through the read functions, so a bad word may stop the reading only at a later
 * step.
 */
#include "kestrel/pass_state.h"

#include <array>
#include <charconv>
#include <memory>
#include <vector>

#include "kestrel/stream_checksum.h"
#include "platform/files.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// A file that starts with another word is refused, so a change of the layout or of a field's
// meaning needs a new word here.
constexpr std::string_view kVersionWord = "KESPAS3";
constexpr std::string_view kNoState = "none";
// An empty text written as nothing would lose its word when the line is split at blanks, and the
// word count would not match. The dash is no hexadecimal digit, so it cannot be taken for a text.
constexpr std::string_view kEmptyText = "-";
constexpr char kHexDigits[] = "0123456789abcdef";

// A text of any bytes as hexadecimal digits, "-" for an empty one.
std::string hexText(std::string_view text) {
  if (text.empty()) return std::string(kEmptyText);
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed. " 4
    // 8" becomes "20342038".
    hex += kHexDigits[static_cast<unsigned char>(c) >> 4];
    hex += kHexDigits[static_cast<unsigned char>(c) & 0xf];
  }
  return hex;
}

// Takes lower case only, as hexText writes it; -1 stands for any other character.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// None means a malformed word, while "-" gives a text that is there but empty. "41" gives 4 * 16 +
// 1 = 65, the letter A.
std::optional<std::string> textOfHex(std::string_view hex) {
  if (hex == kEmptyText) return std::string();
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string text;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]);
    const int low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    text += static_cast<char>(high * 16 + low);
  }
  return text;
}

std::string number(uint64_t value) { return std::to_string(value); }
std::string hexNumber(uint64_t value) {
  // The zero padding gives 16 digits for every value, which kCheckLineSize counts on.
  return formatText("%016llx", static_cast<unsigned long long>(value));
}

constexpr std::string_view kCheckWord = "check ";
// The check word with its blank, 16 digits and the line feed: 23 bytes, so the line can be cut off
// from the end without a search.
constexpr size_t kCheckLineSize = 6 + 16 + 1;
// A state holds one log line at most, twice as hexadecimal digits: a
// larger file is none.
constexpr uint64_t kLargestState = 1 << 20;

std::string checkLine(uint64_t checksum) {
  return std::string(kCheckWord) + hexNumber(checksum) + "\n";
}
std::string firstLine() { return std::string(kVersionWord) + "\n"; }

// Three words for each form, as readRowsMarks expects. A kept mark of length 5 and checksum 10
// gives " 1 5 000000000000000a".
std::string rowsLine(const std::array<RowsMark, 2>& rows) {
  std::string text = "rows";
  for (const RowsMark& mark : rows)
    text += " " + number(mark.kept ? 1 : 0) + " " + number(mark.length) + " " +
            hexNumber(mark.checksum);
  return text + "\n";
}

std::string fields(const PassState& s) {
  std::string text = "offset " + number(s.offset) + " " + hexNumber(s.headChecksum) + " " +
                     hexNumber(s.tailChecksum) + "\n";
  text += "settings " + hexText(s.settings) + "\n";
  text += "start " + hexText(s.periodStartDate) + "\n";
  text += "counters";
  // The values stand without names, in the order of namedCounters(), so that order is part of the
  // layout. They are signed: number() would turn -3 into 18446744073709551613.
  for (const NamedCounter& named : namedCounters())
    text += " " + std::to_string(s.counters.*named.counter);
  text += "\ncallers " + number(s.callers.seenCaller ? 1 : 0) + " " +
          std::to_string(s.callers.firstCaller) + " " + std::to_string(s.callers.currentCaller) +
          " " + hexText(s.callers.lastCallerText) + "\n";
  text += "record " + hexText(s.recordLine) + "\n";
  // The kind is stored as its enumerator's number, 2 for kUpload, so reordering PendingLine
  // changes what stored files mean.
  text += "pending " + number(static_cast<uint64_t>(s.pending)) + " " + number(s.pendingOffset) +
          " " + hexText(s.pendingFileName) + "\n";
  text += "ctrlz " + number(s.endedByCtrlZ ? 1 : 0) + "\n";
  return text + rowsLine(s.rows);
}

// Reads the fields of a body line by line; any slip leaves it failed.
class BodyReader {
 public:
  // Only views are kept here and in words_, so the bytes behind text must outlive the reader.
  explicit BodyReader(std::string_view text) : text_(text) {}

  // The next line's words, after its first word, which must be name.
  bool line(std::string_view name, size_t words) {
    const size_t end = text_.find('\n');
    if (end == std::string_view::npos) return fail();
    std::string_view line = text_.substr(0, end);
    text_.remove_prefix(end + 1);
    words_.clear();
    // Two blanks in a row give an empty word, which makes the count below differ.
    while (!line.empty()) {
      const size_t blank = line.find(' ');
      words_.push_back(line.substr(0, blank));
      line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
    }
    if (words_.size() != words + 1 || words_[0] != name) return fail();
    // An earlier bad value makes this false even when the line itself is well formed, so callers
    // need not test after each value.
    return ok_;
  }
  template <class Number>
  Number numberAt(size_t word, int base = 10) {
    Number value{};
    const std::string_view field = word < words_.size() ? words_[word] : std::string_view();
    const auto [end, error] =
        std::from_chars(field.data(), field.data() + field.size(), value, base);
    // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
    // fails. So does a number too large for the type, such as 2147483648 for int32_t.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) fail();
    return value;
  }
  bool flagAt(size_t word) {
    const auto value = numberAt<uint32_t>(word);
    if (value > 1) fail();
    return value == 1;
  }
  std::string textAt(size_t word) {
    // Call this only after line() has confirmed the word count, because at() throws on an index
    // past the last word.
    std::optional<std::string> text = textOfHex(words_.at(word));
    if (!text) fail();
    return text.value_or(std::string());
  }
  std::string_view rest() const { return text_; }
  bool ok() const { return ok_; }

 private:
  bool fail() {
    // Nothing sets the flag back to true, so one slip spoils the whole reading.
    ok_ = false;
    return false;
  }
  std::string_view text_;
  std::vector<std::string_view> words_;
  bool ok_ = true;
};

bool readCounters(BodyReader& reader, ActivityCounters& counters) {
  if (!reader.line("counters", namedCounters().size())) return false;
  // Word 0 is the line's name, so the values start at 1.
  size_t word = 1;
  for (const NamedCounter& named : namedCounters())
    counters.*named.counter = reader.numberAt<int32_t>(word++);
  return reader.ok();
}

bool readPending(BodyReader& reader, PassState& s) {
  if (!reader.line("pending", 3)) return false;
  const auto kind = reader.numberAt<uint32_t>(1);
  // Tested before the cast, so that no number outside the enumeration gets into the state.
  if (kind > static_cast<uint32_t>(PendingLine::kUpload)) return false;
  s.pending = static_cast<PendingLine>(kind);
  s.pendingOffset = reader.numberAt<uint64_t>(2);
  s.pendingFileName = reader.textAt(3);
  return reader.ok();
}

bool readRowsMarks(BodyReader& reader, std::array<RowsMark, 2>& rows) {
  if (!reader.line("rows", 3 * rows.size())) return false;
  size_t word = 1;
  for (RowsMark& mark : rows) {
    mark.kept = reader.flagAt(word++);
    mark.length = reader.numberAt<uint64_t>(word++);
    mark.checksum = reader.numberAt<uint64_t>(word++, 16);
  }
  return reader.ok();
}

std::optional<PassState> parseBody(std::string_view text) {
  BodyReader reader(text);
  PassState s;
  if (!reader.line("offset", 3)) return std::nullopt;
  s.offset = reader.numberAt<uint64_t>(1);
  s.headChecksum = reader.numberAt<uint64_t>(2, 16);
  s.tailChecksum = reader.numberAt<uint64_t>(3, 16);
  if (!reader.line("settings", 1)) return std::nullopt;
  s.settings = reader.textAt(1);
  if (!reader.line("start", 1)) return std::nullopt;
  s.periodStartDate = reader.textAt(1);
  if (!readCounters(reader, s.counters) || !reader.line("callers", 4)) return std::nullopt;
  s.callers.seenCaller = reader.flagAt(1);
  s.callers.firstCaller = reader.numberAt<int32_t>(2);
  s.callers.currentCaller = reader.numberAt<int32_t>(3);
  s.callers.lastCallerText = reader.textAt(4);
  if (!reader.line("record", 1)) return std::nullopt;
  s.recordLine = reader.textAt(1);
  if (!readPending(reader, s) || !reader.line("ctrlz", 1)) return std::nullopt;
  s.endedByCtrlZ = reader.flagAt(1);
  // Text left over after the rows line also makes the body invalid.
  if (!readRowsMarks(reader, s.rows) || !reader.rest().empty()) return std::nullopt;
  return s;
}

}  // namespace

// Both forms share one word, ANSI first: true, true, false gives "events=1 uploads=10". The text
// holds a blank, which the state file can carry because it is stored as hexadecimal.
std::string passSettings(bool countEvents, bool uploadsAnsi, bool uploadsPlain) {
  return formatText("events=%d uploads=%d%d", countEvents ? 1 : 0, uploadsAnsi ? 1 : 0,
                    uploadsPlain ? 1 : 0);
}

std::string encodePassState(const PassState& state) {
  // The checksum covers the version line as well as the fields.
  const std::string bytes = firstLine() + fields(state);
  StreamChecksum checksum;
  checksum.add(bytes);
  return bytes + checkLine(checksum.value());
}

std::optional<PassState> parsePassState(std::string_view bytes) {
  const std::string first = firstLine();
  // The size test must come before the subtraction below, which would wrap round for fewer than 23
  // bytes. The least accepted here is 8 + 23 = 31.
  if (bytes.size() < first.size() + kCheckLineSize || !bytes.starts_with(first))
    return std::nullopt;
  const std::string_view checked = bytes.substr(0, bytes.size() - kCheckLineSize);
  StreamChecksum checksum;
  checksum.add(checked);
  // Comparing with a freshly built line tests the word, the digits and the line end at once.
  if (bytes.substr(checked.size()) != checkLine(checksum.value())) return std::nullopt;
  return parseBody(checked.substr(first.size()));
}

std::optional<PassState> readStoredPassState(const std::string& path) {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(path);
  // The size is tested before reading, so an oversized file is never loaded into memory.
  if (!opened.isOk() || (*opened)->size() > kLargestState) return std::nullopt;
  ByteSource& source = **opened;
  const std::string bytes = readToEnd(source);
  if (source.failed()) return std::nullopt;
  return parsePassState(bytes);
}

// At 13 bytes this is shorter than parsePassState's minimum, so it reads back as none.
std::string noPassState() {
  return std::string(kVersionWord) + "\n" + std::string(kNoState) + "\n";
}

}  // namespace kestrel
