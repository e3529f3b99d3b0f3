// keshist days|weeks|months|years [--from DATE] [--to DATE]: a row a
// period with its figures.
#include <memory>

#include "keshist/commands.h"
#include "keshist/listing.h"

namespace kestrel {
namespace {

struct PeriodOptions {
  Period period = Period::kDay;
  std::string from;
  std::string to;
  std::string format = "table";
};

// The range of --from and --to; none after reporting a bad one.
std::optional<DateRange> rangeOf(const PeriodOptions& options, KeshistResult& result) {
  // An empty value counts as an option not given, so it skips the date check and leaves that end
  // of the range open.
  for (const auto& [name, value] : {std::pair{"--from", &options.from}, {"--to", &options.to}}) {
    if (!value->empty() && !parseIsoDate(*value)) {
      reportBadOption(std::string(name) + ": \"" + *value + "\" is not a date (YYYY-MM-DD)",
                      result);
      return std::nullopt;
    }
  }
  // Both texts have passed parseIsoDate, so comparing them as strings orders them by year, month
  // and day: "1999-12-31" sorts before "2000-01-02". Equal dates pass and give a range of one day.
  if (!options.from.empty() && !options.to.empty() && options.from > options.to) {
    reportBadOption("--from " + options.from + " comes after --to " + options.to, result);
    return std::nullopt;
  }
  return DateRange{options.from, options.to};
}

void listPeriods(const KeshistContext& context, const PeriodOptions& options,
                 KeshistResult& result) {
  // The range is checked before the history is opened, so a bad date is reported without touching
  // the database.
  const auto range = rangeOf(options, result);
  if (!range) return;
  HistoryDatabase history;
  if (!openHistoryForReading(context, history, result)) return;
  std::vector<PeriodFigures> rows;
  const HistoryStatus status = HistoryReader(history).periodFigures(options.period, *range, rows);
  // Returning here keeps a failed read from adding a partial listing to result.out.
  if (!status.isOk()) return reportFailure(status, result);
  result.out += periodListing(rows, *listingFormatNamed(options.format));
}

void addPeriodCommand(CLI::App& app, KeshistContext& context, const char* name, Period period,
                      const char* what) {
  // The parser writes through references into these options after this function has returned; the
  // shared pointer copied into the callback keeps them alive until then.
  auto options = std::make_shared<PeriodOptions>();
  options->period = period;
  CLI::App* command = app.add_subcommand(name, what);
  command->add_option("--from", options->from, "the first day listed (YYYY-MM-DD)");
  command->add_option("--to", options->to, "the last day listed (YYYY-MM-DD)");
  addFormatOption(*command, options->format);
  // Parsing only stores the action; the listing runs when context.action is called. Since context
  // is captured by reference, it must outlive both.
  command->callback([&context, options] {
    context.action = [&context, options](KeshistResult& result) {
      listPeriods(context, *options, result);
    };
  });
}

}  // namespace

void addPeriodCommands(CLI::App& app, KeshistContext& context) {
  addPeriodCommand(app, context, "days", Period::kDay, "a row a day");
  addPeriodCommand(app, context, "weeks", Period::kWeek, "a row a week (Monday to Sunday)");
  addPeriodCommand(app, context, "months", Period::kMonth, "a row a month");
  addPeriodCommand(app, context, "years", Period::kYear, "a row a year");
}

}  // namespace kestrel
