/*
 * Builds the download list in code page 437 from two constant sets of lines, one with colour
 * sequences and one without. Each set is converted once into a Form, and both public functions
 * take their lines from there through formOf. A bulletin is the header, one cell per record
 * cycling through four positions, a filler if the last row is open, and the footer. Only the cells
 * and the middle footer line hold conversions, which appendFields fills.
 */
#include "bulletins/downloads_text.h"

#include "bulletins/bulletin_fields.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

// The lines of one form, as they stand. cells[i] is the cell at position
// i of a row; fillers[k] closes a row that holds k + 1 cells.
struct FormLines {
  std::string_view header[5];
  // The first three cells leave the row open. The fourth also writes the closing bar and the line
  // end, so a full row needs no filler.
  std::string_view cells[4];
  std::string_view fillers[3];
  std::string_view footer[3];  // footer[1] takes the date and the total
};

// The date has no width of its own: the footer meets the frame when the date has eight characters,
// as 7 + 15 + 8 + 7 fills the 37 columns left of the middle bar.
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

// Must cover the same columns as the plain lines. In the title, movements of 30 and 29 columns
// around 16 letters make the 75 inside the frame. Each piece returns to the frame's red (31)
// before it ends, because the next one starts with a bar and sets no colour for it. The last line
// resets the terminal's colours.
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

// The lines of a form in code page 437, converted once.
struct Form {
  // The header is joined because it is written whole. The other lines stay apart, as they are
  // picked by position or filled with values.
  explicit Form(const FormLines& lines) {
    for (std::string_view line : lines.header) header += cp437(line);
    for (size_t i = 0; i < 4; ++i) cells[i] = cp437(lines.cells[i]);
    for (size_t i = 0; i < 3; ++i) fillers[i] = cp437(lines.fillers[i]);
    for (size_t i = 0; i < 3; ++i) footer[i] = cp437(lines.footer[i]);
  }
  std::string header;
  std::string cells[4];
  std::string fillers[3];
  std::string footer[3];
};

// Both forms are converted on the first call, whichever is asked for, and the returned reference
// stays valid for the rest of the program.
const Form& formOf(BulletinForm form) {
  static const Form ansi(kAnsi);
  static const Form plain(kPlain);
  return form == BulletinForm::kAnsi ? ansi : plain;
}

}  // namespace

// The conversions stay unfilled here, so a changed width such as that of "%12s" shows in the
// result too.
std::string downloadsTextLayout(BulletinForm form) {
  const Form& lines = formOf(form);
  std::string text = lines.header;
  for (const std::string& cell : lines.cells) text += cell;
  for (const std::string& filler : lines.fillers) text += filler;
  for (const std::string& footer : lines.footer) text += footer;
  return text;
}

// Records are neither sorted nor added up here: the order and downloadTotal are printed as given.
std::string downloadsBulletinText(BulletinForm form, std::span<const TallyRecord> records,
                                  std::string_view periodEndDate, int32_t downloadTotal) {
  const Form& lines = formOf(form);
  std::string text = lines.header;
  for (size_t at = 0; at < records.size(); ++at) {
    const TallyRecord& record = records[at];
    // The braces allow only a conversion that cannot lose values, so a count type wider than
    // int32_t would not compile.
    appendFields(text, lines.cells[at % 4], {record.name(), int32_t{record.count}});
  }
  // Six records leave two cells in the last row, so fillers[1] adds the two blank ones. A
  // remainder of 0 needs no filler, and for an empty tally the footer directly follows the header.
  if (const size_t open = records.size() % 4) text += lines.fillers[open - 1];
  text += lines.footer[0];
  appendFields(text, lines.footer[1], {periodEndDate, downloadTotal});
  text += lines.footer[2];
  return text;
}

}  // namespace kestrel
