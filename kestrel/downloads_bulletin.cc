#include "kestrel/downloads_bulletin.h"

#include "kestrel/run_state.h"
#include "kestrel/tally_commit.h"
#include "common/cp437.h"
#include "common/dos_path.h"
#include "common/text_format.h"

namespace kestrel {
namespace {

// The lines of one form, as they stand. cells[i] is the cell at position
// i of a row; fillers[k] closes a row that holds k + 1 cells.
struct FormLines {
  const char* header[5];
  const char* cells[4];
  const char* fillers[3];
  const char* footer[3];  // footer[1] takes the date and the total
};

constexpr FormLines kPlain = {
    {
        "╒═══════════════════════════════════════════════════════════════════════════╕\n",
        "│                              FILES DOWNLOADED                             │\n",
        "╞════════════╤═════╤════════════╤═════╤════════════╤═════╤════════════╤═════╡\n",
        "│  Filename  │Times│  Filename  │Times│  Filename  │Times│  Filename  │Times│\n",
        "╞════════════╪═════╪════════════╪═════╪════════════╪═════╪════════════╪═════╡\n",
    },
    {"│%12s│%5d", "│%12s│%5d", "│%12s│%5d", "│%12s│%5d│\n"},
    {
        "│            │     │            │     │            │     │\n",
        "│            │     │            │     │\n",
        "│            │     │\n",
    },
    {
        "╞════════════╧═════╧════════════╧═════╪════════════╧═════╧════════════╧═════╡\n",
        "│       Downloads thru %s       │        Total Downloads %-5d        │\n",
        "╘═════════════════════════════════════╧═════════════════════════════════════╛\n",
    },
};

constexpr FormLines kAnsi = {
    {
        "\x1b[0;1;"
        "31m╒═══════════════════════════════════════════════════════════════════════════╕\n",
        "│\x1b[30C\x1b[33mFILES DOWNLOADED\x1b[29C\x1b[31m│\n",
        "╞════════════╤═════╤════════════╤═════╤════════════╤═════╤════════════╤═════╡\n",
        "│  \x1b[36mFilename  \x1b[31m│\x1b[36mTimes\x1b[31m│  \x1b[34mFilename  "
        "\x1b[31m│\x1b[34mTimes"
        "\x1b[31m│  \x1b[35mFilename  \x1b[31m│\x1b[35mTimes\x1b[31m│  \x1b[32mFilename  \x1b[31m│"
        "\x1b[32mTimes\x1b[31m│\n",
        "╞════════════╪═════╪════════════╪═════╪════════════╪═════╪════════════╪═════╡\n",
    },
    {
        "│\x1b[36m%12s\x1b[31m│\x1b[36m%5d\x1b[31m",
        "│\x1b[34m%12s\x1b[31m│\x1b[34m%5d\x1b[31m",
        "│\x1b[35m%12s\x1b[31m│\x1b[35m%5d\x1b[31m",
        "│\x1b[32m%12s\x1b[31m│\x1b[32m%5d\x1b[31m│\n",
    },
    {
        "│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\x1b[33m            \x1b[31m│\x1b[33m "
        "    "
        "\x1b[31m│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\n",
        "│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\x1b[33m            \x1b[31m│\x1b[33m "
        "    "
        "\x1b[31m│\n",
        "│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\n",
    },
    {
        "╞════════════╧═════╧════════════╧═════╪════════════╧═════╧════════════╧═════╡\n",
        "│       \x1b[33mDownloads thru %s       \x1b[31m│\x1b[8C\x1b[33mTotal Downloads "
        "%-5d\x1b[6C"
        "\x1b[31m  │\n",
        "╘═════════════════════════════════════╧═════════════════════════════════════╛\x1b[0m\n",
    },
};

std::string cell(const FormLines& lines, size_t position, const TallyRecord& record) {
  const std::string name(record.name());
  return formatText(cp437(lines.cells[position]).c_str(), name.c_str(), int{record.count});
}

void sayOnRow13(Console& console, int column, const std::string& text) {
  clearRow(console, 14);
  clearRow(console, 13);
  writeAt(console, column, 13, text);
}

void sortIfAsked(RunState& state, bool& saved) {
  if (state.sortOption != 'S' || !saved) return;
  sayOnRow13(state.console, 5, "Sorting Download Data......Hang on a Minute!");
  saved = sortWorkingTally(state);
}

// The plain form first, then the ANSI form, each unless it is NONE.
Status openBulletinFiles(RunState& state) {
  static const struct {
    ConfigLine line;
    std::unique_ptr<OutputFile> RunState::*file;
  } kFiles[] = {{ConfigLine::kDownloadsPlain, &RunState::plainDownloads}, {ConfigLine::kDownloadsAnsi, &RunState::ansiDownloads}};
  for (const auto& f : kFiles) {
    const std::string& configured = state.config.value(f.line);
    if (isNone(configured)) continue;
    state.*f.file = OutputFile::create(resolveConfiguredPath(configured), OutputFile::Mode::kText);
    if (!(state.*f.file)) return Status::openFailure(configured, Direction::kOutput);
  }
  return Status::ok();
}

}  // namespace

std::string downloadsBulletinText(DownloadsForm form, const std::vector<TallyRecord>& records,
                                  std::string_view periodEndDate, int32_t downloadTotal) {
  const FormLines& lines = form == DownloadsForm::kAnsi ? kAnsi : kPlain;
  std::string text;
  for (const char* line : lines.header) text += cp437(line);
  for (size_t at = 0; at < records.size(); ++at) text += cell(lines, at % 4, records[at]);
  if (const size_t open = records.size() % 4) text += cp437(lines.fillers[open - 1]);
  const std::string date(periodEndDate);
  text += cp437(lines.footer[0]);
  text += formatText(cp437(lines.footer[1]).c_str(), date.c_str(), downloadTotal);
  text += cp437(lines.footer[2]);
  return text;
}

Status writeDownloadsBulletin(RunState& state, std::string_view periodEndDate) {
  sumDownloadTotalOnce(state.tally);
  bool saved = saveWorkingTally(state);
  sortIfAsked(state, saved);
  if (Status opened = openBulletinFiles(state); !opened.isOk()) return opened;
  sayOnRow13(state.console, 1,
             formatText("Creating Downloads Files %s and %s...", state.config.value(ConfigLine::kDownloadsPlain).c_str(),
                        state.config.value(ConfigLine::kDownloadsAnsi).c_str()));
  const auto& records = state.tally.table.records();
  const int32_t total = state.tally.downloadTotal;
  if (state.plainDownloads) {
    state.plainDownloads->write(
        downloadsBulletinText(DownloadsForm::kPlain, records, periodEndDate, total));
  }
  if (state.ansiDownloads) {
    state.ansiDownloads->write(
        downloadsBulletinText(DownloadsForm::kAnsi, records, periodEndDate, total));
  }
  if (saved) commitTally(state);
  return Status::ok();
}

}  // namespace kestrel
