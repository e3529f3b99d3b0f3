/*
 * Turns the command line of kesgen into a BoardOptions. parseBoardOptions walks the arguments
 * once, asks takesValue whether an option owns the argument after it, and hands both to
 * parseValue, which checks the text and stores the result straight into options. Rules that tie
 * options together are checked after the walk, so their order on the command line does not matter.
 * After a failure, options may already hold the values read so far.
 */
#include "tools/kesgen/board_options.h"

#include <cctype>
#include <limits>

namespace kestrel::bench {
namespace {

// A count, optionally with k, M or G for 2^10, 2^20, 2^30.
bool parseCount(const std::string& text, uint64_t& value) {
  // std::stoull skips leading blanks and accepts a sign, turning -1 into a huge number, so the
  // first character has to be a digit.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  size_t used = 0;
  unsigned long long number = 0;
  try {
    number = std::stoull(text, &used);
  } catch (...) {
    return false;
  }
  // Whatever stoull left unread must be exactly one suffix: 3k gives 3 << 10 = 3072, while 1.5M
  // leaves ".5M" and is refused.
  const std::string suffix = text.substr(used);
  int shift = 0;
  if (suffix == "k" || suffix == "K")
    shift = 10;
  else if (suffix == "M")
    shift = 20;
  else if (suffix == "G")
    shift = 30;
  else if (!suffix.empty())
    return false;
  // Tested before the shift, because bits shifted out at the top would vanish unnoticed. With G
  // the largest number accepted is 2^34 - 1.
  if (number > (std::numeric_limits<uint64_t>::max() >> shift)) return false;
  value = static_cast<uint64_t>(number) << shift;
  return true;
}

// The limit is the range in which downloadFileName gives distinct names. 5M is 5,242,880 and
// passes; 6M is 6,291,456 and is refused.
bool parseNameCount(const std::string& text, uint32_t& value) {
  uint64_t count = 0;
  if (!parseCount(text, count) || count > 6000000) return false;
  value = static_cast<uint32_t>(count);
  return true;
}

// "monthly", "never", or a number of nights.
bool parseRotation(const std::string& text, Rotation& rotation) {
  uint64_t nights = 0;
  if (text == "monthly" || text == "never") {
    rotation.kind = text == "monthly" ? Rotation::Kind::kMonthly : Rotation::Kind::kNever;
    return true;
  }
  if (!parseCount(text, nights) || nights == 0 || nights > kMostNights) return false;
  rotation = {Rotation::Kind::kEveryNights, static_cast<uint32_t>(nights)};
  return true;
}

bool parseValue(const std::string& option, const std::string& text, BoardOptions& options) {
  uint64_t count = 0;
  if (option == "--rotate") return parseRotation(text, options.rotation);
  if (option == "--nights") {
    // Zero is refused because nights == 0 in BoardOptions stands for a log that is not split into
    // nights.
    if (!parseCount(text, count) || count == 0 || count > kMostNights) return false;
    options.nights = static_cast<uint32_t>(count);
    return true;
  }
  if (option == "--seed") return parseCount(text, options.seed);
  if (option == "--callers") return parseCount(text, options.log.callers);
  if (option == "--log-size") return parseCount(text, options.log.targetBytes);
  if (option == "--names") return parseNameCount(text, options.log.names);
  if (option == "--netmail-runs") return parseCount(text, options.netMailRuns);
  if (option == "--users") return parseCount(text, options.users);
  if (option == "--tally") return parseNameCount(text, options.tallyRecords);
  if (option == "--appended") return parseNameCount(text, options.appendedTally);
  if (option == "--today") return parseIsoDate(text, options.today);
  if (option == "--downloads") {
    // downloadsOfCaller multiplies this total by a caller's position; with the cap of 2^40 the
    // product fits in 64 bits for fewer than 2^24 callers. An explicit 0 means no downloads,
    // unlike the default -1, which draws a count for each caller.
    if (!parseCount(text, count) || count > (1ULL << 40)) return false;
    options.log.downloads = static_cast<int64_t>(count);
    return true;
  }
  return false;
}

// Has to list the same options as parseValue: one left out here is reported as an unknown
// argument, one left out there as a bad value.
bool takesValue(const std::string& option) {
  for (const char* known :
       {"--seed", "--callers", "--log-size", "--names", "--netmail-runs", "--users", "--tally",
        "--appended", "--today", "--downloads", "--nights", "--rotate"}) {
    if (option == known) return true;
  }
  return false;
}

}  // namespace

// The defaults in parentheses are typed by hand and have to follow the initializers in
// BoardOptions and CallerLogShape.
const char* boardUsage() {
  return "usage: kesgen [options] DIRECTORY\n"
         "Writes a generated board into DIRECTORY (created if missing):\n"
         "  CALLERS.LOG CNACT.LOG SFUSERS.DAT KESTREL.CFG ALONE.CFG EVENTS.TXT\n"
         "  and, with --tally, TALLY.DAT and TALLY.TXT.\n"
         "  --seed N          seed of every random choice (1)\n"
         "  --callers N       caller records in the caller log (1000)\n"
         "  --log-size B      instead: callers until the log holds B bytes (k, M, G allowed)\n"
         "  --downloads D     download lines in all, spread evenly over --callers\n"
         "                    (default: 0 to 8 a caller, about 1.6 on average)\n"
         "  --names K         distinct downloaded file names (500)\n"
         "  --netmail-runs R  net-mail runs in the net-mail log (40)\n"
         "  --users U         user records in the user file (200)\n"
         "  --tally T         tally records with T distinct names (0: none)\n"
         "  --sorted          the tally in file-name order\n"
         "  --appended A      with --sorted: the last A of the T names follow in no order\n"
         "  --today Y-M-D     date of the newest call (1993-03-15)\n"
         "  --local-config    the configurations name the input files without a directory\n"
         "  --nights N        instead of CALLERS.LOG, the N nights up to --today of a board\n"
         "                    that kestrel runs on nightly: DIRECTORY/nights/ holds for\n"
         "                    each night NNNN-YYYY-MM-DD.add (append it to CALLERS.LOG)\n"
         "                    or .new (the log was rotated: it replaces CALLERS.LOG);\n"
         "                    --callers and --downloads count all the nights\n"
         "  --rotate WHEN     with --nights: monthly (default), never, or every N nights\n"
         "or: kesgen --sample-users FILE\n"
         "Writes the sample board's user file (examples/SFUSERS.DAT) to FILE.\n";
}

// error must be empty on entry, since the final result is error.empty(). A repeated option keeps
// its last value, but a second directory is refused as an unknown argument.
bool parseBoardOptions(const std::vector<std::string>& arguments, BoardOptions& options,
                       std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--sorted") {
      options.sortedTally = true;
    } else if (argument == "--local-config") {
      options.localConfiguration = true;
    } else if (takesValue(argument)) {
      // The end of the list is tested first, so that arguments[i + 1] is read only when it exists.
      if (i + 1 == arguments.size() || !parseValue(argument, arguments[i + 1], options)) {
        error = "bad or missing value for " + argument;
        return false;
      }
      ++i;
    } else if (!argument.empty() && argument[0] != '-' && options.directory.empty()) {
      options.directory = argument;
    } else {
      error = "unknown argument " + argument;
      return false;
    }
  }
  // These checks do not return at once: when several fail, the last message is the one reported.
  if (options.directory.empty()) error = "no directory given";
  if (options.log.downloads >= 0 && options.log.targetBytes > 0) {
    error = "--downloads needs --callers, not --log-size";
  }
  if (options.nights > 0 && options.log.targetBytes > 0) {
    error = "--nights needs --callers, not --log-size";
  }
  return error.empty();
}

}  // namespace kestrel::bench
