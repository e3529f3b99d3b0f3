// kesscan: the caller log's scan without the rest of a run, measured with
// Google Benchmark over the bytes of one log held in memory: the line
// reader alone, the event-text scan of lines already split, and the two
// together as the pass does them.
//
//   kesscan [benchmark options] CALLERS.LOG
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "board/line_reader.h"
#include "kestrel/caller_log_pass.h"
#include "kestrel/log_classifier.h"
#include "platform/byte_source.h"
#include "platform/files.h"

namespace {

std::string& logBytes() {
  static std::string bytes;
  return bytes;
}

// The log's bytes as a file gives them, without a copy of the whole.
class LogSource : public kestrel::ByteSource {
 public:
  size_t read(char* buffer, size_t size) override {
    const size_t n = readAt(position_, buffer, size);
    position_ += n;
    return n;
  }
  size_t readAt(uint64_t offset, char* buffer, size_t size) override {
    const std::string_view bytes = logBytes();
    if (offset >= bytes.size()) return 0;
    return bytes.copy(buffer, size, offset);
  }
  uint64_t size() override { return logBytes().size(); }

 private:
  uint64_t position_ = 0;
};

void splitLines(benchmark::State& state) {
  for (auto _ : state) {
    LogSource source;
    kestrel::DosLineReader reader(source, kestrel::kCallerLogLineLimit);
    std::string_view line;
    size_t lines = 0;
    while (reader.next(line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * logBytes().size()));
}

void scanSplitLines(benchmark::State& state) {
  std::vector<std::string> lines;
  LogSource source;
  kestrel::DosLineReader reader(source, kestrel::kCallerLogLineLimit);
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  for (auto _ : state) {
    kestrel::TextMask all = 0;
    for (const std::string& each : lines) all |= kestrel::scanLogLine(each).found();
    benchmark::DoNotOptimize(all);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * logBytes().size()));
}

void splitAndScan(benchmark::State& state) {
  for (auto _ : state) {
    LogSource source;
    kestrel::DosLineReader reader(source, kestrel::kCallerLogLineLimit);
    std::string_view line;
    kestrel::TextMask all = 0;
    while (reader.next(line)) all |= kestrel::scanLogLine(line).found();
    benchmark::DoNotOptimize(all);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * logBytes().size()));
}

BENCHMARK(splitLines)->Unit(benchmark::kMillisecond);
BENCHMARK(scanSplitLines)->Unit(benchmark::kMillisecond);
BENCHMARK(splitAndScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fputs("usage: kesscan [benchmark options] CALLERS.LOG\n", stderr);
    return 2;
  }
  kestrel::Result<std::string> read = kestrel::readWholeFile(argv[1]);
  if (!read.isOk()) {
    std::fprintf(stderr, "kesscan: cannot read %s\n", argv[1]);
    return 1;
  }
  logBytes() = std::move(*read);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
