#include "kestrel/pass_state.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "text/text_format.h"

namespace kestrel {
namespace {

constexpr std::string_view kVersionWord = "KESPAS2";
constexpr std::string_view kNoState = "none";
constexpr std::string_view kEmptyText = "-";
constexpr char kHexDigits[] = "0123456789abcdef";

// A text of any bytes as hexadecimal digits, "-" for an empty one.
std::string hexText(std::string_view text) {
  if (text.empty()) return std::string(kEmptyText);
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    hex += kHexDigits[static_cast<unsigned char>(c) >> 4];
    hex += kHexDigits[static_cast<unsigned char>(c) & 0xf];
  }
  return hex;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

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
  return formatText("%016llx", static_cast<unsigned long long>(value));
}

// The checksum of a state file, taken in a stream: eight bytes a step,
// since a state holds every uploads row of the log. Taken in the host's
// byte order: a state moved to a host of the other order reads as
// damaged.
class StreamChecksum {
 public:
  void add(std::string_view bytes) {
    size_ += bytes.size();
    while (!bytes.empty()) {
      const size_t take = std::min(bytes.size(), sizeof(word_) - filled_);
      std::memcpy(word_ + filled_, bytes.data(), take);
      filled_ += take;
      bytes.remove_prefix(take);
      if (filled_ == sizeof(word_)) addWord();
    }
  }
  uint64_t value() const {
    uint64_t rest = 0;
    std::memcpy(&rest, word_, filled_);
    uint64_t hash = (hash_ ^ rest ^ size_) * 0x94D049BB133111EBull;
    return hash ^ (hash >> 29);
  }
  uint64_t size() const { return size_; }

 private:
  void addWord() {
    uint64_t word;
    std::memcpy(&word, word_, sizeof(word));
    hash_ = (hash_ ^ word) * 0xBF58476D1CE4E5B9ull;
    hash_ ^= hash_ >> 31;
    filled_ = 0;
  }
  uint64_t hash_ = 0x9E3779B97F4A7C15ull;
  uint64_t size_ = 0;
  char word_[8] = {};
  size_t filled_ = 0;
};

// The state's last two lines: where its fields start, then its checksum
// of every byte before the checksum's line.
constexpr std::string_view kFieldsWord = "fields ";
constexpr size_t kFieldsLineSize = 7 + 16 + 1;
constexpr std::string_view kCheckWord = "check ";
constexpr size_t kCheckLineSize = 6 + 16 + 1;
constexpr std::string_view kRowWord = "row ";
constexpr size_t kRowLineLimit = 64;

std::string fieldsLine(uint64_t fieldsStart) {
  return std::string(kFieldsWord) + hexNumber(fieldsStart) + "\n";
}
std::string checkLine(uint64_t checksum) {
  return std::string(kCheckWord) + hexNumber(checksum) + "\n";
}
std::string rowLine(const UploadRowPair& row) {
  return std::string(kRowWord) + number(row.ansi.size()) + " " + number(row.plain.size()) + "\n";
}
std::string firstLine() { return std::string(kVersionWord) + "\n"; }

std::string fields(const PassState& s) {
  std::string text = "offset " + number(s.offset) + " " + hexNumber(s.headChecksum) + " " +
                     hexNumber(s.tailChecksum) + "\n";
  text += "settings " + hexText(s.settings) + "\n";
  text += "start " + hexText(s.periodStartDate) + "\n";
  text += "counters";
  for (const NamedCounter& named : namedCounters())
    text += " " + std::to_string(s.counters.*named.counter);
  text += "\ncallers " + number(s.callers.seenCaller ? 1 : 0) + " " +
          std::to_string(s.callers.firstCaller) + " " + std::to_string(s.callers.currentCaller) +
          " " + hexText(s.callers.lastCallerText) + "\n";
  text += "record " + hexText(s.recordLine) + "\n";
  text += "pending " + number(static_cast<uint64_t>(s.pending)) + " " + number(s.pendingOffset) +
          " " + hexText(s.pendingFileName) + "\n";
  text += "ctrlz " + number(s.endedByCtrlZ ? 1 : 0) + "\n";
  return text;
}

// Reads the fields of a body line by line; any slip leaves it failed.
class BodyReader {
 public:
  explicit BodyReader(std::string_view text) : text_(text) {}

  // The next line's words, after its first word, which must be name.
  bool line(std::string_view name, size_t words) {
    const size_t end = text_.find('\n');
    if (end == std::string_view::npos) return fail();
    std::string_view line = text_.substr(0, end);
    text_.remove_prefix(end + 1);
    words_.clear();
    while (!line.empty()) {
      const size_t blank = line.find(' ');
      words_.push_back(line.substr(0, blank));
      line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
    }
    if (words_.size() != words + 1 || words_[0] != name) return fail();
    return ok_;
  }
  template <class Number>
  Number numberAt(size_t word, int base = 10) {
    Number value{};
    const std::string_view field = word < words_.size() ? words_[word] : std::string_view();
    const auto [end, error] =
        std::from_chars(field.data(), field.data() + field.size(), value, base);
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) fail();
    return value;
  }
  bool flagAt(size_t word) {
    const auto value = numberAt<uint32_t>(word);
    if (value > 1) fail();
    return value == 1;
  }
  std::string textAt(size_t word) {
    std::optional<std::string> text = textOfHex(words_.at(word));
    if (!text) fail();
    return text.value_or(std::string());
  }
  std::string_view rest() const { return text_; }
  bool ok() const { return ok_; }

 private:
  bool fail() {
    ok_ = false;
    return false;
  }
  std::string_view text_;
  std::vector<std::string_view> words_;
  bool ok_ = true;
};

bool readCounters(BodyReader& reader, ActivityCounters& counters) {
  if (!reader.line("counters", namedCounters().size())) return false;
  size_t word = 1;
  for (const NamedCounter& named : namedCounters())
    counters.*named.counter = reader.numberAt<int32_t>(word++);
  return reader.ok();
}

bool readPending(BodyReader& reader, PassState& s) {
  if (!reader.line("pending", 3)) return false;
  const auto kind = reader.numberAt<uint32_t>(1);
  if (kind > static_cast<uint32_t>(PendingLine::kUpload)) return false;
  s.pending = static_cast<PendingLine>(kind);
  s.pendingOffset = reader.numberAt<uint64_t>(2);
  s.pendingFileName = reader.textAt(3);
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
  if (!reader.ok() || !reader.rest().empty()) return std::nullopt;
  return s;
}

// Reads a stored state from one offset to a limit, a buffer at a time.
class StoredReader {
 public:
  StoredReader(ByteSource& file, uint64_t from, uint64_t limit)
      : file_(file), at_(from), limit_(limit) {}

  // The next count bytes (a view valid until the next call); false when
  // the limit or a failed read comes first.
  bool take(size_t count, std::string_view& bytes) {
    if (count > limit_ - at_) return false;
    if (count > held_.size() - used_ && !fill(count)) return false;
    bytes = std::string_view(held_).substr(used_, count);
    used_ += count;
    at_ += count;
    return true;
  }
  // The next line, without its end; false when none ends within limit
  // bytes.
  bool line(size_t limit, std::string_view& text) {
    for (;;) {
      const size_t end = held_.find('\n', used_);
      if (end != std::string::npos && end - used_ < limit) {
        std::string_view whole;
        take(end - used_ + 1, whole);
        text = whole.substr(0, whole.size() - 1);
        return true;
      }
      const size_t heldBytes = held_.size() - used_;
      if (heldBytes >= limit || heldBytes >= limit_ - at_ || !fill(heldBytes + 1)) return false;
    }
  }
  bool atLimit() const { return at_ == limit_; }

 private:
  static constexpr size_t kBufferSize = 1 << 16;

  // Holds at least count bytes from at_ on.
  bool fill(size_t count) {
    held_.erase(0, used_);
    used_ = 0;
    const uint64_t fileAt = at_ + held_.size();
    const size_t want = static_cast<size_t>(
        std::min<uint64_t>(std::max(count, kBufferSize) - held_.size(), limit_ - fileAt));
    const size_t had = held_.size();
    held_.resize(had + want);
    const size_t got = want == 0 ? 0 : file_.readAt(fileAt, held_.data() + had, want);
    held_.resize(had + got);
    return held_.size() >= count;
  }

  ByteSource& file_;
  uint64_t at_;
  uint64_t limit_;
  std::string held_;
  size_t used_ = 0;
};

// The checksum of the file's first size bytes, read in a stream.
std::optional<uint64_t> checksumOfHead(ByteSource& file, uint64_t size) {
  StoredReader reader(file, 0, size);
  StreamChecksum checksum;
  std::string_view bytes;
  while (!reader.atLimit()) {
    const size_t step = static_cast<size_t>(std::min<uint64_t>(1 << 20, size - checksum.size()));
    if (!reader.take(step, bytes)) return std::nullopt;
    checksum.add(bytes);
  }
  return checksum.value();
}

std::optional<uint64_t> hexField(std::string_view line, std::string_view word) {
  if (!line.starts_with(word) || line.size() != word.size() + 16) return std::nullopt;
  uint64_t value = 0;
  const char* first = line.data() + word.size();
  const auto [end, error] = std::from_chars(first, line.data() + line.size(), value, 16);
  if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return value;
}

// The row pair whose line was line, its bytes taken from reader.
bool readRowPair(StoredReader& reader, std::string_view line, UploadRowPair& row) {
  if (!line.starts_with(kRowWord)) return false;
  line.remove_prefix(kRowWord.size());
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  uint64_t sizes[2] = {};
  const std::string_view words[2] = {line.substr(0, blank), line.substr(blank + 1)};
  for (int i = 0; i < 2; ++i) {
    const auto [end, error] =
        std::from_chars(words[i].data(), words[i].data() + words[i].size(), sizes[i]);
    if (words[i].empty() || error != std::errc() || end != words[i].data() + words[i].size())
      return false;
  }
  std::string_view both;
  if (sizes[0] > (uint64_t{1} << 32) || sizes[1] > (uint64_t{1} << 32) ||
      !reader.take(static_cast<size_t>(sizes[0] + sizes[1]), both))
    return false;
  row = {both.substr(0, sizes[0]), both.substr(sizes[0])};
  return true;
}

// Reads the rows from the state's first line to rowsEnd; false when one
// is not whole or a read failed.
bool readRows(ByteSource& file, uint64_t rowsEnd,
              const std::function<void(const UploadRowPair&)>& take) {
  StoredReader reader(file, firstLine().size(), rowsEnd);
  std::string_view line;
  UploadRowPair row;
  while (!reader.atLimit()) {
    if (!reader.line(kRowLineLimit, line) || !readRowPair(reader, line, row)) return false;
    take(row);
  }
  return true;
}

// The fields of a state whose checksum held.
std::optional<PassState> readFields(ByteSource& file, uint64_t checkedSize) {
  const uint64_t fieldsLineAt = checkedSize - kFieldsLineSize;
  StoredReader tail(file, fieldsLineAt, checkedSize);
  std::string_view line;
  if (!tail.line(kFieldsLineSize, line)) return std::nullopt;
  const std::optional<uint64_t> fieldsStart = hexField(line, kFieldsWord);
  if (!fieldsStart || *fieldsStart < firstLine().size() || *fieldsStart > fieldsLineAt)
    return std::nullopt;
  StoredReader reader(file, *fieldsStart, fieldsLineAt);
  std::string_view text;
  if (!reader.take(static_cast<size_t>(fieldsLineAt - *fieldsStart), text)) return std::nullopt;
  std::optional<PassState> state = parseBody(text);
  if (state) state->rowsEnd = *fieldsStart;
  return state;
}

}  // namespace

std::optional<PassState> readStoredPassState(ByteSource& file) {
  const uint64_t size = file.size();
  const std::string first = firstLine();
  if (size < first.size() + kFieldsLineSize + kCheckLineSize) return std::nullopt;
  StoredReader head(file, 0, first.size());
  std::string_view bytes;
  if (!head.take(first.size(), bytes) || bytes != first) return std::nullopt;
  const uint64_t checkedSize = size - kCheckLineSize;
  StoredReader check(file, checkedSize, size);
  std::string_view line;
  const std::optional<uint64_t> sum = checksumOfHead(file, checkedSize);
  if (!sum || !check.line(kCheckLineSize, line) || !check.atLimit() ||
      hexField(line, kCheckWord) != sum)
    return std::nullopt;
  std::optional<PassState> state = readFields(file, checkedSize);
  if (!state || !readRows(file, state->rowsEnd, [](const UploadRowPair&) {})) return std::nullopt;
  return state;
}

bool forEachStoredRow(ByteSource& file, const PassState& state,
                      const std::function<void(const UploadRowPair&)>& take) {
  return readRows(file, state.rowsEnd, take);
}

std::string passSettings(bool countEvents, bool uploadsAnsi, bool uploadsPlain) {
  return formatText("events=%d uploads=%d%d", countEvents ? 1 : 0, uploadsAnsi ? 1 : 0,
                    uploadsPlain ? 1 : 0);
}

std::string encodePassState(const PassState& state, const std::vector<UploadRowPair>& rows) {
  std::string bytes = firstLine();
  for (const UploadRowPair& row : rows)
    bytes.append(rowLine(row)).append(row.ansi).append(row.plain);
  const uint64_t fieldsStart = bytes.size();
  bytes.append(fields(state)).append(fieldsLine(fieldsStart));
  StreamChecksum checksum;
  checksum.add(bytes);
  return bytes + checkLine(checksum.value());
}

std::optional<PassState> parsePassState(std::string_view bytes) {
  StringSource source{std::string(bytes)};
  return readStoredPassState(source);
}

struct PassStateWriter::Checksum : StreamChecksum {};

Result<std::unique_ptr<PassStateWriter>> PassStateWriter::open(const std::string& path) {
  Result<std::unique_ptr<OutputFile>> file = OutputFile::replace(path, OutputFile::Mode::kBinary);
  if (!file.isOk()) return file.status();
  return std::make_unique<PassStateWriter>(std::move(*file));
}

PassStateWriter::PassStateWriter(std::unique_ptr<OutputFile> file)
    : file_(std::move(file)), checksum_(std::make_unique<Checksum>()) {
  write(firstLine());
}

PassStateWriter::~PassStateWriter() = default;

void PassStateWriter::write(std::string_view bytes) {
  file_->write(bytes);
  checksum_->add(bytes);
}

void PassStateWriter::addRow(const UploadRowPair& row) {
  write(rowLine(row));
  write(row.ansi);
  write(row.plain);
}

void PassStateWriter::finish(const PassState& state) {
  const uint64_t fieldsStart = checksum_->size();
  write(fields(state));
  write(fieldsLine(fieldsStart));
  file_->write(checkLine(checksum_->value()));
}

Status PassStateWriter::commit() {
  if (file_->commit()) return Status::ok();
  return Status::writeFailure(file_->path(), file_->failureReason());
}

std::string noPassState() {
  return std::string(kVersionWord) + "\n" + std::string(kNoState) + "\n";
}

}  // namespace kestrel
