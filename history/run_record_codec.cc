#include "history/run_record_codec.h"

#include <cstdint>

namespace kestrel {
namespace {

constexpr std::string_view kMagic = "KESHRUN\n";
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 8 + 4 + 4;
constexpr size_t kChecksumSize = 8;

uint64_t fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

class Writer {
 public:
  void fixed(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  }
  void u8(uint8_t value) { fixed(value, 1); }
  void u32(uint32_t value) { fixed(value, 4); }
  void u64(uint64_t value) { fixed(value, 8); }
  void i32(int32_t value) { fixed(static_cast<uint32_t>(value), 4); }
  void i64(int64_t value) { fixed(static_cast<uint64_t>(value), 8); }
  void text(std::string_view value) {
    u32(static_cast<uint32_t>(value.size()));
    out_.append(value);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  uint64_t fixed(int bytes) {
    if (!has(static_cast<size_t>(bytes))) return 0;
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= static_cast<uint64_t>(static_cast<unsigned char>(in_[at_++])) << (8 * i);
    return value;
  }
  uint8_t u8() { return static_cast<uint8_t>(fixed(1)); }
  uint32_t u32() { return static_cast<uint32_t>(fixed(4)); }
  uint64_t u64() { return fixed(8); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  int64_t i64() { return static_cast<int64_t>(u64()); }
  std::string text() {
    const uint32_t size = u32();
    if (!has(size)) return {};
    std::string value(in_.substr(at_, size));
    at_ += size;
    return value;
  }
  // A list's count, refused when even one byte an item could not fit.
  uint32_t count() {
    const uint32_t value = u32();
    if (value > in_.size() - at_) ok_ = false;
    return ok_ ? value : 0;
  }
  void fail() { ok_ = false; }
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == in_.size(); }

 private:
  bool has(size_t bytes) {
    if (!ok_ || in_.size() - at_ < bytes) ok_ = false;
    return ok_;
  }
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};

void writeLists(Writer& w, const RunRecord& r) {
  w.u32(static_cast<uint32_t>(r.calls.size()));
  for (const RecordedCall& c : r.calls) {
    w.text(c.callerText);
    w.i64(c.callerNumber);
    w.text(c.userName);
    w.text(c.date);
    w.text(c.time);
  }
  w.u32(static_cast<uint32_t>(r.newUsers.size()));
  for (const RecordedNewUser& n : r.newUsers) {
    w.i32(n.call);
    w.text(n.date);
  }
  w.u32(static_cast<uint32_t>(r.uploads.size()));
  for (const RecordedUpload& u : r.uploads) {
    w.i32(u.call);
    w.text(u.date);
    w.text(u.fileName);
    w.text(u.description);
  }
  w.u32(static_cast<uint32_t>(r.downloads.size()));
  for (const RecordedDownload& d : r.downloads) {
    w.i32(d.call);
    w.text(d.date);
    w.text(d.fileName);
    w.u8(d.marked ? 1 : 0);
  }
  w.u32(static_cast<uint32_t>(r.counters.size()));
  for (const RecordedCounter& c : r.counters) {
    w.text(c.date);
    w.text(c.name);
    w.i64(c.value);
  }
}

void writeNetMail(Writer& w, const std::optional<RecordedNetMail>& netMail) {
  w.u8(netMail ? 1 : 0);
  if (!netMail) return;
  for (const std::string* t : {&netMail->lastRunDate, &netMail->lastRunTotal, &netMail->imported,
                               &netMail->rejected, &netMail->routed, &netMail->passedOn})
    w.text(*t);
}

std::string encodeBody(const RunRecord& r) {
  Writer w;
  for (const std::string* t : {&r.runKey, &r.ranAt, &r.runDate, &r.boardName, &r.programVersion})
    w.text(*t);
  w.u8(static_cast<uint8_t>(r.resumeRule));
  w.u64(r.logFrom);
  w.u64(r.logTo);
  w.u64(r.logSize);
  w.text(r.lastCaller);
  w.text(r.resumePosition);
  writeLists(w, r);
  writeNetMail(w, r.netMail);
  return std::move(w.bytes());
}

// An event's call must be one of the record's calls, or none.
int32_t callIndex(Reader& in, const RunRecord& r) {
  const int32_t call = in.i32();
  if (call != kNoCall && (call < 0 || static_cast<size_t>(call) >= r.calls.size())) in.fail();
  return call;
}

bool flag(Reader& in) {
  const uint8_t value = in.u8();
  if (value > 1) in.fail();
  return value == 1;
}

void readCalls(Reader& in, RunRecord& r) {
  for (uint32_t n = in.count(); n > 0 && in.ok(); --n) {
    RecordedCall c;
    c.callerText = in.text();
    c.callerNumber = in.i64();
    c.userName = in.text();
    c.date = in.text();
    c.time = in.text();
    r.calls.push_back(std::move(c));
  }
}

void readEvents(Reader& in, RunRecord& r) {
  for (uint32_t n = in.count(); n > 0 && in.ok(); --n) {
    RecordedNewUser u;
    u.call = callIndex(in, r);
    u.date = in.text();
    r.newUsers.push_back(std::move(u));
  }
  for (uint32_t n = in.count(); n > 0 && in.ok(); --n) {
    RecordedUpload u;
    u.call = callIndex(in, r);
    u.date = in.text();
    u.fileName = in.text();
    u.description = in.text();
    r.uploads.push_back(std::move(u));
  }
  for (uint32_t n = in.count(); n > 0 && in.ok(); --n) {
    RecordedDownload d;
    d.call = callIndex(in, r);
    d.date = in.text();
    d.fileName = in.text();
    d.marked = flag(in);
    r.downloads.push_back(std::move(d));
  }
  for (uint32_t n = in.count(); n > 0 && in.ok(); --n) {
    RecordedCounter c;
    c.date = in.text();
    c.name = in.text();
    c.value = in.i64();
    r.counters.push_back(std::move(c));
  }
}

void readNetMail(Reader& in, RunRecord& r) {
  if (!flag(in)) return;
  RecordedNetMail f;
  for (std::string* t :
       {&f.lastRunDate, &f.lastRunTotal, &f.imported, &f.rejected, &f.routed, &f.passedOn})
    *t = in.text();
  r.netMail = std::move(f);
}

std::optional<RunRecord> decodeBody(std::string_view body) {
  Reader in(body);
  RunRecord r;
  for (std::string* t : {&r.runKey, &r.ranAt, &r.runDate, &r.boardName, &r.programVersion})
    *t = in.text();
  const auto rule = resumeRuleFromValue(in.u8());
  if (!rule) in.fail();
  r.resumeRule = rule.value_or(RecordedResumeRule::kFirstRun);
  r.logFrom = in.u64();
  r.logTo = in.u64();
  r.logSize = in.u64();
  r.lastCaller = in.text();
  r.resumePosition = in.text();
  readCalls(in, r);
  readEvents(in, r);
  readNetMail(in, r);
  if (!in.ok() || !in.atEnd()) return std::nullopt;
  return r;
}

}  // namespace

std::string encodeRunRecord(const RunRecord& record) {
  const std::string body = encodeBody(record);
  Writer w;
  w.bytes().append(kMagic);
  w.u32(kFormatVersion);
  w.u32(static_cast<uint32_t>(body.size()));
  w.bytes().append(body);
  w.u64(fnv1a(body));
  return std::move(w.bytes());
}

std::optional<RunRecord> decodeRunRecord(std::string_view bytes) {
  if (bytes.size() < kHeaderSize + kChecksumSize || bytes.substr(0, kMagic.size()) != kMagic)
    return std::nullopt;
  Reader header(bytes.substr(kMagic.size(), 8));
  if (header.u32() != kFormatVersion) return std::nullopt;
  const uint32_t bodySize = header.u32();
  if (bodySize != bytes.size() - kHeaderSize - kChecksumSize) return std::nullopt;
  const std::string_view body = bytes.substr(kHeaderSize, bodySize);
  Reader trailer(bytes.substr(kHeaderSize + bodySize));
  if (trailer.u64() != fnv1a(body)) return std::nullopt;
  return decodeBody(body);
}

std::optional<std::vector<RunRecord>> decodeRunRecords(std::string_view bytes) {
  std::vector<RunRecord> records;
  while (!bytes.empty()) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    Reader header(bytes.substr(kMagic.size() + 4, 4));
    const uint64_t size = uint64_t{header.u32()} + kHeaderSize + kChecksumSize;
    if (size > bytes.size()) return std::nullopt;
    auto record = decodeRunRecord(bytes.substr(0, size));
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
    bytes.remove_prefix(size);
  }
  if (records.empty()) return std::nullopt;
  return records;
}

}  // namespace kestrel
