// keshist top files|callers|uploaders|downloaders [--day D|--week D|
// --month YYYY-MM|--year YYYY|--all] [--limit N]: the first places of a
// period.
#include <memory>

#include "keshist/commands.h"
#include "keshist/listing.h"

namespace kestrel {
namespace {

struct TopOptions {
  std::string list;
  std::string day;
  std::string week;
  std::string month;
  std::string year;
  bool all = false;
  // Zero lifts the limit, as the option's help says.
  int64_t limit = 10;
  std::string format = "table";
};

// Any other name, "files" included, gives the files list; the IsMember check on the argument keeps
// unknown names from getting here.
TopList topListNamed(const std::string& name) {
  if (name == "callers") return TopList::kCallers;
  if (name == "uploaders") return TopList::kUploaders;
  if (name == "downloaders") return TopList::kDownloaders;
  return TopList::kFiles;
}

// The one period chosen (the whole history when none is); none after
// reporting a bad one or a second one.
std::optional<DateRange> periodOf(const TopOptions& o, KeshistResult& result) {
  // Each row ties an option to its text, the function that turns that text into a range and the
  // wording for a bad value. The texts are references into o, so the table is valid only while o
  // is.
  const struct {
    const char* option;
    const std::string& value;
    std::optional<DateRange> (*range)(std::string_view);
    const char* what;
  } choices[] = {{"--day", o.day, dayRange, "date (YYYY-MM-DD)"},
                 {"--week", o.week, weekRange, "date (YYYY-MM-DD)"},
                 {"--month", o.month, monthRange, "month (YYYY-MM)"},
                 {"--year", o.year, yearRange, "year (YYYY)"}};
  // The --all flag counts as a choice, so --all with --day makes two and is refused, while --all
  // alone keeps the unbounded range set below.
  int chosen = o.all ? 1 : 0;
  std::optional<DateRange> range = DateRange{};
  for (const auto& c : choices) {
    if (c.value.empty()) continue;
    ++chosen;
    range = c.range(c.value);
    // A bad value is reported before the count is checked: a malformed --day given with a valid
    // --month gets the message about the date.
    if (!range) {
      reportBadOption(std::string(c.option) + ": \"" + c.value + "\" is not a " + c.what, result);
      return std::nullopt;
    }
  }
  // With --day 2000-01-02 and --month 2000-01 the count is 2; range then holds the month, the
  // later row, but is not returned.
  if (chosen > 1) {
    reportBadOption("choose one period of --day, --week, --month, --year and --all", result);
    return std::nullopt;
  }
  return range;
}

void listTop(const KeshistContext& context, const TopOptions& options, KeshistResult& result) {
  const auto range = periodOf(options, result);
  if (!range) return;
  HistoryDatabase history;
  if (!openHistoryForReading(context, history, result)) return;
  std::vector<TopRow> rows;
  const TopList list = topListNamed(options.list);
  // The cast cannot wrap a negative number, because the check on --limit lets only digits through.
  // The same list value goes to the query and to topListing, so rows and layout agree.
  const HistoryStatus status =
      HistoryReader(history).top(list, *range, static_cast<size_t>(options.limit), rows);
  if (!status.isOk()) return reportFailure(status, result);
  result.out += topListing(rows, list, *listingFormatNamed(options.format));
}

}  // namespace

void addTopCommand(CLI::App& app, KeshistContext& context) {
  // Shared with the callback, because the parser fills these options after this function has
  // returned.
  auto options = std::make_shared<TopOptions>();
  CLI::App* command = app.add_subcommand("top", "the first places of a period");
  command->add_option("list", options->list, "files, callers, uploaders or downloaders")
      ->required()
      ->check(CLI::IsMember({"files", "callers", "uploaders", "downloaders"}));
  command->add_option("--day", options->day, "one day (YYYY-MM-DD)");
  command->add_option("--week", options->week, "the week, Monday to Sunday, of a day (YYYY-MM-DD)");
  command->add_option("--month", options->month, "one month (YYYY-MM)");
  command->add_option("--year", options->year, "one year (YYYY)");
  command->add_flag("--all", options->all, "the whole history (the default)");
  command->add_option("--limit", options->limit, "how many places (10; 0 for all)")
      ->check(CLI::Validator(
          [](const std::string& text) {
            // At most nine digits keeps the value at 999999999 or below, well within int64_t. A
            // sign is not a digit, so "-5" is refused.
            const bool digits = !text.empty() && text.size() <= 9 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            // CLI11 takes an empty string from a validator as acceptance and any other text as the
            // error to show.
            return digits ? std::string() : "\"" + text + "\" is not a number of places";
          },
          "N"));
  addFormatOption(*command, options->format);
  // The callback only stores the action, so the history is not opened while the command line is
  // still being parsed.
  command->callback([&context, options] {
    context.action = [&context, options](KeshistResult& result) {
      listTop(context, *options, result);
    };
  });
}

}  // namespace kestrel
