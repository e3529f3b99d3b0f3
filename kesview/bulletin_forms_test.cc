// The ANSI form and the plain form of every bulletin, laid on a screen,
// hold the same text in the same columns, apart from what their own
// lines make differ; each such difference is named where it is allowed.
//
// Two sets of bulletins: put together here from their lines with sample
// values chosen to reach the edges (a row that wraps, a partial last row
// of cells, names and places at full length), and written by kestrel and
// its companions from the sample board of examples/.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/text_format.h"
#include "kesview/sample_board_for_tests.h"
#include "kesview/screen_rows_for_tests.h"
#include "kesview/statistics_forms_for_tests.h"

namespace kestrel {
namespace {

// One row of a plain-form screen whose ANSI twin differs, and how.
struct Difference {
  int plainRow;
  const char* why;
  std::function<std::string(const std::string&)> ansiFromPlain;
};

struct FormPair {
  const char* bulletin;
  std::string ansi;
  std::string plain;
  // Rows of the ANSI screen that the plain form lacks: coloured bands
  // that hold no text.
  std::vector<int> ansiBandRows;
  std::vector<Difference> differences;
};

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> screenRows(const std::string& bulletin) {
  const testing::ScreenRows screen = testing::layOut(bulletin);
  std::vector<std::string> rows;
  for (int row = 1; row <= screen.rowCount(); ++row) rows.push_back(trimmed(screen.rowText(row)));
  return rows;
}

void expectFormsAgree(const FormPair& pair) {
  SCOPED_TRACE(pair.bulletin);
  std::vector<std::string> ansi;
  const std::vector<std::string> ansiRows = screenRows(pair.ansi);
  for (size_t row = 1; row <= ansiRows.size(); ++row) {
    const bool band = std::find(pair.ansiBandRows.begin(), pair.ansiBandRows.end(),
                                static_cast<int>(row)) != pair.ansiBandRows.end();
    if (band) {
      EXPECT_EQ(ansiRows[row - 1], "") << "band row " << row;
    } else {
      ansi.push_back(ansiRows[row - 1]);
    }
  }
  const std::vector<std::string> plain = screenRows(pair.plain);
  ASSERT_EQ(ansi.size(), plain.size());
  for (size_t row = 1; row <= plain.size(); ++row) {
    const std::string& plainRow = plain[row - 1];
    const auto difference =
        std::find_if(pair.differences.begin(), pair.differences.end(),
                     [&](const Difference& d) { return d.plainRow == static_cast<int>(row); });
    if (difference == pair.differences.end()) {
      EXPECT_EQ(cp437ToUtf8(ansi[row - 1]), cp437ToUtf8(plainRow)) << "row " << row;
      continue;
    }
    EXPECT_NE(ansi[row - 1], plainRow) << difference->why;
    EXPECT_EQ(cp437ToUtf8(ansi[row - 1]), cp437ToUtf8(difference->ansiFromPlain(plainRow)))
        << difference->why;
  }
}

// Each line filled with its own values, in the same order in both forms.
std::string fill(const std::vector<std::string>& lines,
                 const std::function<std::string(size_t, const std::string&)>& format) {
  std::string out;
  for (size_t line = 0; line < lines.size(); ++line) out += format(line + 1, lines[line]);
  return out;
}

FormPair statistics() {
  return {"statistics",
          testing::sampleStatisticsBulletin(testing::statisticsAnsiLines()),
          testing::sampleStatisticsBulletin(testing::statisticsPlainLines()),
          {},
          {}};
}

std::string netMailBulletin(const std::vector<std::string>& lines) {
  // The centred BBS name, the centred date, the four figure lines and the
  // total, in the order of the lines that carry them.
  const std::vector<std::string> values = {
      "    Sample Board BBS     ", "             Sat Dec 19 03:00:12 2026             ",
      "  17 Messages Imported",    "    2 Messages routed elsewhere",
      "  1 Messages rejected",     "   4 Messages passed on",
      "  23 Total Messages Sent",
  };
  size_t next = 0;
  return fill(lines, [&](size_t, const std::string& format) {
    if (format.find('%') == std::string::npos) return format;
    return formatText(format.c_str(), values[next++].c_str());
  });
}

// The imported-messages line starts one column further left in the ANSI
// form (12 blanks after the border where the plain form has 13), and the
// blank it saves goes after the figure.
std::string oneColumnLeft(const std::string& plainRow) {
  std::string row = plainRow;
  row.erase(12, 1);
  row.insert(row.rfind(cp437("║")), " ");
  return row;
}

// The net-mail ANSI form's yellow band: a row above the box and two below
// it, the last of which carries the closing 0x10.
const std::vector<int> kNetMailBandRows = {2, 19, 20, 21};
// The last-callers ANSI form's yellow band: a row above the box, two below.
const std::vector<int> kLastCallersBandRows = {2, 18, 19};

std::vector<Difference> netMailDifferences() {
  return {{8, "the imported-messages line sits one column further left in the ANSI form",
           oneColumnLeft}};
}

FormPair netMail() {
  const std::vector<std::string> plain = {
      cp437("\x0C\x05\n"),
      cp437("           ╔═════════════════════════════════════════════════════╗\n"),
      cp437("           ║             *%25s*             ║\n"),
      cp437("           ║       Last Successful CircuitNET Transfer On        ║\n"),
      cp437("           ║     %42s      ║\n"),
      cp437("           ╠═════════════════════════════════════════════════════╣\n"),
      cp437("           ║                                                     ║\n"),
      cp437("           ║             %24s                ║\n"),
      cp437("           ║       %33s             ║\n"),
      cp437("           ║            %24s                 ║\n"),
      cp437("           ║            %25s                ║\n"),
      cp437("           ║                                                     ║\n"),
      cp437("           ║            %25s                ║\n"),
      cp437("           ║                                                     ║\n"),
      cp437("           ╠═════════════════════════════════════════════════════╣\n"),
      cp437("           ║       CircuitNET Last Net Mail Run Statistics       ║\n"),
      cp437("           ╚═════════════════════════════════════════════════════╝\n"),
      cp437("\x10"),
  };
  const std::vector<std::string> ansi = {
      cp437("\x1b[0;1m \x1b[D\x0C \x1b[D\x05\n"),
      cp437("\x1b[7C\x1b[43m                                                              "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C    "
            "\x1b[0;30;47m╔═════════════════════════════════════════════════════╗\x1b[43m   "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║             \x1b[31m*%25s*             "
            "\x1b[30m║\x1b[43m   \x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║       \x1b[31mLast Successful CircuitNET Transfer "
            "On        \x1b[30m║\x1b[43m   \x1b[40m\n"),
      cp437(
          "\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║     \x1b[31m%42s      \x1b[30m║\x1b[43m   \x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  "
            "\x1b[2C\x1b[47m╠═════════════════════════════════════════════════════╣\x1b[43m   "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║                                                     "
            "║\x1b[43m   \x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║            %24s                 ║\x1b[43m   "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║       %33s             ║\x1b[43m   \x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║            %24s                 ║\x1b[43m   "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║            %25s                ║\x1b[43m   "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║                                                     "
            "║\x1b[43m   \x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║            %25s                ║\x1b[43m   "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║                                                     "
            "║\x1b[43m   \x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  "
            "\x1b[2C\x1b[47m╠═════════════════════════════════════════════════════╣\x1b[43m   "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[2C\x1b[47m║       \x1b[31mCircuitNET Last Net Mail Run "
            "Statistics       \x1b[30m║\x1b[43m   \x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  "
            "\x1b[2C\x1b[47m╚═════════════════════════════════════════════════════╝\x1b[43m   "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C  \x1b[54C      \x1b[40m\n"),
      cp437("\x1b[43m\x1b[7C                                                              "
            "\x1b[40m\n"),
      cp437("\x1b[43m\x1b[1;34;40m \x1b[D\x10\x1b[0m"),
  };
  return {"net-mail", netMailBulletin(ansi), netMailBulletin(plain), kNetMailBandRows,
          netMailDifferences()};
}

struct Upload {
  const char* fileName;
  const char* description;
  const char* userName;
};

// The second upload has the longest description and name, 81 columns:
// both forms wrap it onto a second row.
const std::vector<Upload> kUploads = {
    {"NEWFILE.ZIP", "A NEW FILE", "SAMPLE USER"},
    {"LONGNAME.ARJ", "FORTY-THREE CHARACTERS OF DESCRIPTION TEXT.", "TWENTY-TWO CHARS NAME."},
};

std::string uploadsBulletin(const std::vector<std::string>& header, const std::string& row,
                            const std::vector<std::string>& summary) {
  std::string out = header[0] + header[1] + header[2];
  for (const Upload& upload : kUploads) {
    out += formatText(row.c_str(), upload.fileName, upload.description, upload.userName);
  }
  out += summary[0] + formatText(summary[1].c_str(), "12-01-26", "12-21-26", 2) + summary[2];
  return out;
}

FormPair uploads() {
  const std::string ansi = uploadsBulletin(
      {
          cp437("\x1b[0;1;"
                "32m╒════════════╤═══════════════════════════════════════════╤═══════════════════╕"
                "\n"),
          cp437("│  \x1b[33mFILENAME  \x1b[32m│\x1b[13C\x1b[31m FILE DESCRIPTION\x1b[12C\x1b[32m "
                "│\x1b[5C\x1b[33mUSER NAME\x1b[5C\x1b[32m│\n"),
          cp437("╘════════════╧═══════════════════════════════════════════╧═══════════════════╛\x1b"
                "[0m\n"),
      },
      "\x1b[33m%12s  \x1b[31m%-42s  \x1b[33m%-21s\x1b[0m\n",
      {
          cp437("\x1b[0;1;"
                "32m╒════════════════════════════════╤═══════════════════════════════════════════╕"
                "\n"),
          cp437("│  \x1b[31mUPLOADS %s to %s  \x1b[32m│ \x1b[31mNUMBER OF FILES UPLOADED -- %13d "
                "\x1b[32m│\n"),
          cp437("╘════════════════════════════════╧═══════════════════════════════════════════╛\x1b"
                "[0m\n"),
      });
  const std::string plain = uploadsBulletin(
      {
          cp437("╒════════════╤═══════════════════════════════════════════╤═══════════════════╕\n"),
          cp437("│  FILENAME  │              FILE DESCRIPTION             │     USER NAME     │\n"),
          cp437("╘════════════╧═══════════════════════════════════════════╧═══════════════════╛\n"),
      },
      "%12s  %-42s  %-21s\n",
      {
          cp437("╒════════════════════════════════╤═══════════════════════════════════════════╕\n"),
          cp437("│  UPLOADS %s to %s  │ NUMBER OF FILES UPLOADED -- %13d │\n"),
          cp437("╘════════════════════════════════╧═══════════════════════════════════════════╛\n"),
      });
  return {"uploads", ansi, plain, {}, {}};
}

struct DownloadsLines {
  std::vector<std::string> header;
  std::vector<std::string> cells;    // positions 0 to 3
  std::vector<std::string> fillers;  // after 3, 2 and 1 cells
  std::vector<std::string> footer;
};

// Five tally records: one full row, then a row of one cell and its filler.
std::string downloadsBulletin(const DownloadsLines& lines) {
  const std::vector<std::pair<const char*, int>> tally = {
      {"GAME.ZIP", 12}, {"EDITOR.ARJ", 3}, {"A.TXT", 27}, {"NODELIST.ZIP", 100}, {"LAST.ZIP", 1}};
  std::string out;
  for (const auto& line : lines.header) out += line;
  for (size_t record = 0; record < tally.size(); ++record) {
    out += formatText(lines.cells[record % 4].c_str(), tally[record].first, tally[record].second);
  }
  out += lines.fillers[2];
  out += lines.footer[0] + formatText(lines.footer[1].c_str(), "12-21-26", 143) + lines.footer[2];
  return out;
}

FormPair downloads() {
  const DownloadsLines ansi = {
      {
          cp437(
              "\x1b[0;1;"
              "31m╒═══════════════════════════════════════════════════════════════════════════╕\n"),
          cp437("│\x1b[30C\x1b[33mFILES DOWNLOADED\x1b[29C\x1b[31m│\n"),
          cp437("╞════════════╤═════╤════════════╤═════╤════════════╤═════╤════════════╤═════╡\n"),
          cp437(
              "│  \x1b[36mFilename  \x1b[31m│\x1b[36mTimes\x1b[31m│  \x1b[34mFilename  "
              "\x1b[31m│\x1b[34mTimes\x1b[31m│  \x1b[35mFilename  \x1b[31m│\x1b[35mTimes\x1b[31m│  "
              "\x1b[32mFilename  \x1b[31m│\x1b[32mTimes\x1b[31m│\n"),
          cp437("╞════════════╪═════╪════════════╪═════╪════════════╪═════╪════════════╪═════╡\n"),
      },
      {
          cp437("│\x1b[36m%12s\x1b[31m│\x1b[36m%5d\x1b[31m"),
          cp437("│\x1b[34m%12s\x1b[31m│\x1b[34m%5d\x1b[31m"),
          cp437("│\x1b[35m%12s\x1b[31m│\x1b[35m%5d\x1b[31m"),
          cp437("│\x1b[32m%12s\x1b[31m│\x1b[32m%5d\x1b[31m│\n"),
      },
      {
          cp437("│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\n"),
          cp437("│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\x1b[33m            "
                "\x1b[31m│\x1b[33m     \x1b[31m│\n"),
          cp437("│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\x1b[33m            "
                "\x1b[31m│\x1b[33m     \x1b[31m│\x1b[33m            \x1b[31m│\x1b[33m     "
                "\x1b[31m│\n"),
      },
      {
          cp437("╞════════════╧═════╧════════════╧═════╪════════════╧═════╧════════════╧═════╡\n"),
          cp437("│       \x1b[33mDownloads thru %s       \x1b[31m│\x1b[8C\x1b[33mTotal Downloads "
                "%-5d\x1b[6C\x1b[31m  │\n"),
          cp437("╘═════════════════════════════════════╧═════════════════════════════════════╛\x1b["
                "0m\n"),
      },
  };
  const DownloadsLines plain = {
      {
          cp437("╒═══════════════════════════════════════════════════════════════════════════╕\n"),
          cp437("│                              FILES DOWNLOADED                             │\n"),
          cp437("╞════════════╤═════╤════════════╤═════╤════════════╤═════╤════════════╤═════╡\n"),
          cp437("│  Filename  │Times│  Filename  │Times│  Filename  │Times│  Filename  │Times│\n"),
          cp437("╞════════════╪═════╪════════════╪═════╪════════════╪═════╪════════════╪═════╡\n"),
      },
      {
          cp437("│%12s│%5d"),
          cp437("│%12s│%5d"),
          cp437("│%12s│%5d"),
          cp437("│%12s│%5d│\n"),
      },
      {
          cp437("│            │     │\n"),
          cp437("│            │     │            │     │\n"),
          cp437("│            │     │            │     │            │     │\n"),
      },
      {
          cp437("╞════════════╧═════╧════════════╧═════╪════════════╧═════╧════════════╧═════╡\n"),
          cp437("│       Downloads thru %s       │        Total Downloads %-5d        │\n"),
          cp437("╘═════════════════════════════════════╧═════════════════════════════════════╛\n"),
      },
  };
  return {"downloads", downloadsBulletin(ansi), downloadsBulletin(plain), {}, {}};
}

std::string repeated(const std::string& glyph, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += cp437(glyph);
  return out;
}

struct Caller {
  const char* userName;
  const char* callingFrom;
  const char* lastCall;
  const char* suffix;
};

const std::vector<Caller> kCallers = {
    {"TWENTY-TWO CHARS NAME.", "A PLACE OF 22 LETTERS.", "12-21-26 11:58", "pm"},
    {"SAMPLE USER", "SOMEWHERE, ST", "12-21-26 09:30", "am"},
    {"SECOND USER", "ELSEWHERE", "12-20-26 01:05", "pm"},
};

Caller slot(size_t index) {
  return index < kCallers.size() ? kCallers[index]
                                 : Caller{"NoOne Yet", "NoMan's Land", "00-00-00 12:00", "am"};
}

FormPair lastCallers() {
  const std::string title = "     Last Ten Callers To Sample Board BBS     ";
  const char* opening[10] = {"\x1b[31m", "\x1b[34m", "\x1b[1m", "\x1b[1;34m", "\x1b[34m",
                             "\x1b[35m", "\x1b[33m", "",        "\x1b[34m",   "\x1b[31m"};
  const char* closing[10] = {"\x1b[30m", "\x1b[30m", "\x1b[0;30;47m", "\x1b[0;30;47m",
                             "\x1b[30m", "\x1b[30m", "\x1b[30m",      "",
                             "\x1b[30m", "\x1b[30m"};
  const std::string band = "\x1b[43m\x1b[2C  \x1b[2C\x1b[47m";
  const std::string bandEnd = "\x1b[43m   \x1b[40m\n";
  std::string ansi = "\x1b[40m\x1b[39m\x1b[40m\x02\n";
  ansi += "\x1b[39m\x1b[2C\x1b[43m" + std::string(76, ' ') + "\x1b[40m\n";
  ansi +=
      "\x1b[43m\x1b[2C    \x1b[0;30;47m" + cp437("╒") + repeated("═", 67) + cp437("╕") + bandEnd;
  ansi += band +
          formatText(cp437("│           \x1b[1;33m%s           \x1b[0;30;47m│").c_str(),
                     title.c_str()) +
          bandEnd;
  ansi += band + cp437("╞") + repeated("═", 67) + cp437("╡") + bandEnd;
  ansi += band + cp437("│  Username:               Calling From:           Date:    Time:   │") +
          bandEnd;
  std::string plain = "\x02\n";
  plain += "      " + cp437("╒") + repeated("═", 67) + cp437("╕") + "\n";
  plain += formatText(cp437("      │           %s           │\n").c_str(), title.c_str());
  plain += "      " + cp437("╞") + repeated("═", 67) + cp437("╡") + "\n";
  plain += cp437("      │  Username:               Calling From:           Date:    Time:   │\n");
  for (size_t index = 0; index < 10; ++index) {
    const Caller caller = slot(index);
    const std::string fields = formatText("%-22s  %-22s  %s %s ", caller.userName,
                                          caller.callingFrom, caller.lastCall, caller.suffix);
    ansi += band + cp437("│ ") + opening[index] + fields + closing[index] + cp437("│") + bandEnd;
    plain += cp437("      │ ") + fields + cp437("│\n");
  }
  ansi += band + cp437("╘") + repeated("═", 67) + cp437("╛") + bandEnd;
  ansi += "\x1b[43m\x1b[2C  \x1b[67C       \x1b[40m\n";
  ansi += "\x1b[43m\x1b[2C" + std::string(76, ' ') + "\x1b[40m\x1b[43m\x1b[0m\x10";
  plain += "      " + cp437("╘") + repeated("═", 67) + cp437("╛") + "\x10";
  return {"last callers", ansi, plain, kLastCallersBandRows, {}};
}

struct NewUser {
  std::string userName;
  std::string callingFrom;
  const char* firstCall;
};

FormPair newUsers() {
  const std::vector<NewUser> users = {
      {"SAMPLE USER", "SOMEWHERE, ST", "12-03-26"},
      {"A NAME OF THIRTY CHARACTERS...", "A PLACE OF THIRTY-ONE LETTERS..", "12-19-26"},
  };
  const std::string top = repeated("═", 66) + cp437("╤") + repeated("═", 9);
  const std::string bottom = repeated("═", 66) + cp437("╧") + repeated("═", 9);
  std::string ansi = "\x1b[0;1;32m" + cp437("╒") + top + cp437("╕") + "\n";
  ansi += cp437(
      "│         \x1b[33m NEW USER NAME                 \x1b[31m CALLING FROM             "
      "\x1b[32m│ \x1b[31m  DATE \x1b[32m │\n");
  ansi += cp437("╘") + bottom + cp437("╛") + "\x1b[0m\n";
  std::string plain = cp437("╒") + top + cp437("╕") + "\n";
  plain +=
      cp437("│          NEW USER NAME                  CALLING FROM             │   DATE  │\n");
  plain += cp437("╘") + bottom + cp437("╛") + "\n";
  for (const NewUser& user : users) {
    const std::string nameDots(33 - user.userName.size(), '.');
    const std::string placeDots(33 - user.callingFrom.size(), '.');
    ansi += formatText(
        "  "
        "\x1b[0m\x1b[33m%s\x1b[0m\x1b[32m%s\x1b[0m\x1b[31m%s\x1b[0m\x1b[32m%s\x1b[0m\x1b[31m%s\x1b["
        "0m\n",
        user.userName.c_str(), nameDots.c_str(), user.callingFrom.c_str(), placeDots.c_str(),
        user.firstCall);
    plain += formatText("  %s%s%s%s%s\n", user.userName.c_str(), nameDots.c_str(),
                        user.callingFrom.c_str(), placeDots.c_str(), user.firstCall);
  }
  ansi += "\x1b[32m" + cp437("╒") + repeated("═", 76) + cp437("╕") + "\n";
  ansi += formatText(
      cp437("│   \x1b[31mNEW USERS FROM %02d-01-%2s to %02d-%02d-%2s       NUMBER OF NEW USERS "
            "%6d     \x1b[32m│\n")
          .c_str(),
      12, "26", 12, 21, "26", 2);
  ansi += cp437("╘") + repeated("═", 76) + cp437("╛") + "\x1b[0m\n";
  plain += cp437("╒") + repeated("═", 76) + cp437("╕") + "\n";
  plain += formatText(
      cp437("│   NEW USERS FROM %02d-01-%2s to %02d-%02d-%2s       NUMBER OF NEW USERS %6d     │\n")
          .c_str(),
      12, "26", 12, 21, "26", 2);
  plain += cp437("╘") + repeated("═", 76) + cp437("╛") + "\n";
  return {"new users", ansi, plain, {}, {}};
}

}  // namespace

TEST(BulletinFormsTest, TheTwoFormsOfEveryBulletinPutTheSameTextInTheSameColumns) {
  for (const FormPair& pair :
       {uploads(), statistics(), netMail(), downloads(), lastCallers(), newUsers()})
    expectFormsAgree(pair);
}

TEST(BulletinFormsTest, TheSampleBoardsBulletinsAgreeInBothForms) {
  testing::TempDir dir;
  const auto run = testing::runSampleBoard(dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const struct {
    const char* bulletin;
    int ansiLine;  // of the configuration; the plain form is the next line
    std::vector<int> ansiBandRows;
    std::vector<Difference> differences;
  } bulletins[] = {
      {"uploads", 3, {}, {}},
      {"new users", 5, {}, {}},
      {"statistics", 7, {}, {}},
      {"downloads", 9, {}, {}},
      {"net-mail", 12, kNetMailBandRows, netMailDifferences()},
      {"last callers", 15, kLastCallersBandRows, {}},
  };
  for (const auto& b : bulletins) {
    const std::string ansi = testing::readFile(dir.file(testing::sampleBoardLine(dir, b.ansiLine)));
    const std::string plain =
        testing::readFile(dir.file(testing::sampleBoardLine(dir, b.ansiLine + 1)));
    ASSERT_NE(ansi, "<missing>") << b.bulletin;
    ASSERT_NE(plain, "<missing>") << b.bulletin;
    expectFormsAgree({b.bulletin, ansi, plain, b.ansiBandRows, b.differences});
  }
}

}  // namespace kestrel
