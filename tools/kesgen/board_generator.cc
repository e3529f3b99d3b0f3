/*
 * Writes the files of one generated board into a directory and describes the result in one line.
 * generateBoard() makes a writer for a single run, which creates the directory and then writes
 * caller log, net-mail log, user file, tally and small files in that order. The first step to fail
 * ends the run with its message in the shared error string, and files already written stay. Each
 * step with random content starts its own numbered stream from the seed and puts its counts into
 * the shared summary.
 */
#include "tools/kesgen/board_generator.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/files.h"
#include "text/text_format.h"
#include "tools/kesgen/board_configuration.h"
#include "tools/kesgen/board_text_file.h"
#include "tools/kesgen/event_texts.h"
#include "tools/kesgen/netmail_log_writer.h"
#include "tools/kesgen/nightly_log.h"
#include "tools/kesgen/tally_writer.h"
#include "tools/kesgen/user_file_writer.h"

namespace kestrel::bench {
namespace {

// Every file draws from its own stream, so that the size of one file
// never changes the content of another.
BoardRandom streamOf(const BoardOptions& options, uint64_t file) {
  // The multiplier keeps seeds and file numbers apart: with a plain sum, seed 1 with file 2 would
  // draw the same stream as seed 2 with file 1. The file numbers in use are 1 to 4; a new file
  // needs a number of its own, and changing an old one changes that file's bytes.
  return BoardRandom(options.seed * 0x100000001b3ULL + file);
}

class BoardWriter {
 public:
  BoardWriter(const BoardOptions& options, std::string& error) : options_(options), error_(error) {}

  bool run(BoardSummary& summary);

 private:
  std::unique_ptr<OutputFile> create(const std::string& name, OutputFile::Mode mode);
  bool finish(OutputFile& file);
  bool writeCallerLog(BoardSummary& summary);
  bool writeNightlyLog(BoardSummary& summary);
  bool writeNetMailLog(BoardSummary& summary);
  bool writeUsers(BoardSummary& summary);
  bool writeTally(BoardSummary& summary);
  bool writeSmallFiles();
  std::string path(const std::string& name) const;
  int64_t today() const { return dayNumber(options_.today); }

  // Both are references to the caller's objects, so a writer must not outlive them.
  const BoardOptions& options_;
  std::string& error_;
};

std::string BoardWriter::path(const std::string& name) const {
  return options_.directory + "/" + name;
}

// Returns null with error_ set on failure, so a caller has only to return false.
std::unique_ptr<OutputFile> BoardWriter::create(const std::string& name, OutputFile::Mode mode) {
  std::unique_ptr<OutputFile> file = OutputFile::create(path(name), mode);
  if (!file) error_ = "cannot create " + path(name);
  return file;
}

// The steps check no result while they write, so a file counts as written only once close() has
// succeeded here.
bool BoardWriter::finish(OutputFile& file) {
  if (file.close()) return true;
  error_ = "cannot write " + file.path();
  return false;
}

bool BoardWriter::writeCallerLog(BoardSummary& summary) {
  if (options_.nights > 0) return writeNightlyLog(summary);
  std::unique_ptr<OutputFile> file = create("CALLERS.LOG", OutputFile::Mode::kText);
  if (!file) return false;
  BoardTextFile log(*file);
  BoardRandom random = streamOf(options_, 1);
  CallerLogShape shape = options_.log;
  // The last day comes from today, whatever options_.log holds; the change is made to a copy, as
  // the options are const.
  shape.lastDay = today();
  // The qualified name is needed: inside the class, plain writeCallerLog means the member
  // function. The same holds for the net-mail log and the tally.
  summary.log = kestrel::bench::writeCallerLog(shape, random, log);
  return finish(*file);
}

// The same stream of calls as one log, spread over the nights and cut
// into them at each day's first call.
bool BoardWriter::writeNightlyLog(BoardSummary& summary) {
  CallerLogShape shape = options_.log;
  shape.lastDay = today();
  shape.days = options_.nights;
  // Both ends count as nights: 31 nights ending on day 100 begin on day 100 - 31 + 1 = 70.
  NightlyLog nights(options_.directory, shape.lastDay - shape.days + 1, shape.lastDay,
                    options_.rotation);
  // Stream 1 serves the single log too, as only one of the two forms is written in a run.
  BoardRandom random = streamOf(options_, 1);
  if (nights.start()) {
    // nights.log() is taken once, before the first call is written, so the same log object has to
    // serve all nights while reach() moves from one to the next.
    summary.log = kestrel::bench::writeCallerLog(shape, random, nights.log(),
                                                 [&](int64_t day) { nights.reach(day); });
  }
  summary.nights = options_.nights;
  // finish() runs even when start() failed, and its result alone decides success; the message then
  // comes from nights.
  const bool written = nights.finish();
  summary.rotations = nights.rotations();
  if (!written) error_ = nights.error();
  return written;
}

bool BoardWriter::writeNetMailLog(BoardSummary& summary) {
  std::unique_ptr<OutputFile> file = create("CNACT.LOG", OutputFile::Mode::kText);
  if (!file) return false;
  BoardTextFile log(*file);
  BoardRandom random = streamOf(options_, 2);
  kestrel::bench::writeNetMailLog(options_.netMailRuns, today(), random, log);
  summary.netMailLines = log.lines();
  return finish(*file);
}

bool BoardWriter::writeUsers(BoardSummary& summary) {
  std::unique_ptr<OutputFile> file = create("SFUSERS.DAT", OutputFile::Mode::kBinary);
  if (!file) return false;
  BoardRandom random = streamOf(options_, 3);
  writeUserFile(options_.users, today(), random, *file);
  summary.users = options_.users;
  return finish(*file);
}

bool BoardWriter::writeTally(BoardSummary& summary) {
  // No records means no tally files at all, which is a success and leaves the summary's count at
  // 0.
  if (options_.tallyRecords == 0) return true;
  std::unique_ptr<OutputFile> tally = create("TALLY.DAT", OutputFile::Mode::kBinary);
  if (!tally) return false;
  std::unique_ptr<OutputFile> names = create("TALLY.TXT", OutputFile::Mode::kBinary);
  if (!names) return false;
  BoardRandom random = streamOf(options_, 4);
  const uint32_t records = options_.tallyRecords;
  // The appended names are part of the total, not added to it: 50 records with 20 appended leave
  // 30 sorted. The min() keeps the unsigned subtraction from wrapping when more are appended than
  // there are records.
  const uint32_t sorted =
      options_.sortedTally ? records - std::min(options_.appendedTally, records) : 0;
  kestrel::bench::writeTally(tallyNames(records, sorted, random), random, *tally, *names);
  summary.tallyRecords = options_.tallyRecords;
  return finish(*tally) && finish(*names);
}

bool BoardWriter::writeSmallFiles() {
  std::string texts;
  for (std::string_view text : eventTexts()) texts += std::string(text) + "\n";
  // The prefix must carry its own slash, as it is put directly before each file name; a local
  // configuration has bare names.
  const std::string prefix = options_.localConfiguration ? "" : options_.directory + "/";
  const OutputFile::Mode text = OutputFile::Mode::kText;
  // The || stops at the first failure, so the files after it are not written, and one message
  // covers all three.
  if (!writeFileAtomically(path("EVENTS.TXT"), texts, OutputFile::Mode::kBinary).isOk() ||
      !writeFileAtomically(path("KESTREL.CFG"), boardConfiguration(prefix, true), text).isOk() ||
      !writeFileAtomically(path("ALONE.CFG"), boardConfiguration(prefix, false), text).isOk()) {
    error_ = "cannot write the configurations or EVENTS.TXT in " + options_.directory;
    return false;
  }
  return true;
}

bool BoardWriter::run(BoardSummary& summary) {
  std::error_code failure;
  // The overload with an error code reports failure without throwing; a directory that already
  // exists is no failure.
  std::filesystem::create_directories(options_.directory, failure);
  if (failure) {
    error_ = "cannot create " + options_.directory;
    return false;
  }
  return writeCallerLog(summary) && writeNetMailLog(summary) && writeUsers(summary) &&
         writeTally(summary) && writeSmallFiles();
}

}  // namespace

bool generateBoard(const BoardOptions& options, BoardSummary& summary, std::string& error) {
  return BoardWriter(options, error).run(summary);
}

std::string describeBoard(const BoardSummary& summary) {
  // %llu needs exactly unsigned long long, while uint64_t is unsigned long on some platforms.
  const auto number = [](uint64_t value) { return static_cast<unsigned long long>(value); };
  // A board without nights has its line start at "caller log:".
  const std::string nights = summary.nights == 0
                                 ? std::string()
                                 : formatText("nights: %llu, %llu rotations; ",
                                              number(summary.nights), number(summary.rotations));
  return nights +
         formatText(
             "caller log: %llu callers, %llu lines, %llu bytes, %llu download lines, %llu uploads, "
             "%llu new users; net-mail log: %llu lines; user file: %llu users; tally: %llu "
             "records\n",
             number(summary.log.callers), number(summary.log.lines), number(summary.log.bytes),
             number(summary.log.downloadLines), number(summary.log.uploads),
             number(summary.log.newUsers), number(summary.netMailLines), number(summary.users),
             number(summary.tallyRecords));
}

}  // namespace kestrel::bench
