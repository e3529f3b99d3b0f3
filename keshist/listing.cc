/*
 * Turns period figures and top lists into text in one of three formats. periodListing and
 * topListing each build a list of columns and rows of ready-made strings in the same order, and
 * listing passes both to the table, CSV or JSON writer. The writers know nothing of the data
 * beyond what a column states, and they index each row by column, so a row needs exactly one cell
 * per column.
 */
#include "keshist/listing.h"

#include <algorithm>
#include <cstdio>

#include "bulletins/caller_text.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

// A column: its heading in the table, its key in CSV and JSON, and
// whether its values are numbers (right-aligned, bare in JSON).
struct Column {
  std::string_view heading;
  std::string_view key;
  bool number;
};

using Row = std::vector<std::string>;

// Control bytes are blanked first, while the text is still in the log's encoding; the conversion
// to UTF-8 comes after.
std::string shownName(std::string_view logText) { return cp437ToUtf8(neutralised(logText)); }

// The columns a character takes on the screen: UTF-8 continuation bytes
// take none.
size_t screenWidth(std::string_view text) {
  // The top two bits of a continuation byte are 10, so masking with 0xC0 leaves 0x80. Of the bytes
  // C3 84, one accented letter, the first counts and the second does not.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string table(const std::vector<Column>& columns, const std::vector<Row>& rows) {
  std::vector<size_t> widths;
  // size() counts bytes, which equals the screen width for the ASCII headings used here.
  for (const Column& column : columns) widths.push_back(column.heading.size());
  for (const Row& row : rows)
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], screenWidth(row[i]));
  const auto line = [&](const auto& cell) {
    std::string out;
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::string_view text = cell(i);
      // Each width is the largest of its column, so this unsigned subtraction cannot wrap. Under
      // "Rank" the cell "1" gets three blanks.
      const std::string pad(widths[i] - screenWidth(text), ' ');
      const bool last = i + 1 == columns.size();
      if (i > 0) out += "  ";
      if (columns[i].number) out += pad;
      out += text;
      // A text column at the end gets no padding, so lines do not trail blanks other than the
      // cell's own.
      if (!columns[i].number && !last) out += pad;
    }
    return out + "\n";
  };
  std::string out = line([&](size_t i) { return columns[i].heading; });
  for (const Row& row : rows) out += line([&](size_t i) { return std::string_view(row[i]); });
  return out;
}

// RFC 4180: a field with a comma, a quote or a line end is quoted, its
// quotes doubled; every record ends with CR LF.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string csv(const std::vector<Column>& columns, const std::vector<Row>& rows) {
  std::string out;
  const auto record = [&](const auto& cell) {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out += ',';
      out += csvField(cell(i));
    }
    out += "\r\n";
  };
  record([&](size_t i) { return columns[i].key; });
  for (const Row& row : rows) record([&](size_t i) { return std::string_view(row[i]); });
  return out;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test for less
    // than 0x20; the cast keeps it out of the escapes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      // A backslash, the u, four hex digits and the terminating null make seven.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string json(const std::vector<Column>& columns, const std::vector<Row>& rows) {
  std::string out = "[";
  for (size_t r = 0; r < rows.size(); ++r) {
    out += r == 0 ? "\n  {" : ",\n  {";
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out += ", ";
      out += jsonString(columns[i].key) + ": ";
      // Number cells go out bare, so they must hold valid JSON numbers, as std::to_string makes
      // them for both listings.
      out += columns[i].number ? rows[r][i] : jsonString(rows[r][i]);
    }
    out += "}";
  }
  // Without rows the opening bracket is closed at once, giving "[]".
  return out + (rows.empty() ? "]\n" : "\n]\n");
}

std::string listing(const std::vector<Column>& columns, const std::vector<Row>& rows,
                    ListingFormat format) {
  switch (format) {
    case ListingFormat::kCsv:
      return csv(columns, rows);
    case ListingFormat::kJson:
      return json(columns, rows);
    case ListingFormat::kTable:
    default:
      return table(columns, rows);
  }
}

std::string_view countedIn(TopList list) {
  switch (list) {
    case TopList::kCallers:
      return "Calls";
    case TopList::kUploaders:
      return "Uploads";
    case TopList::kFiles:
    case TopList::kDownloaders:
    default:
      return "Downloads";
  }
}

}  // namespace

std::optional<ListingFormat> listingFormatNamed(std::string_view name) {
  if (name == "table") return ListingFormat::kTable;
  if (name == "csv") return ListingFormat::kCsv;
  if (name == "json") return ListingFormat::kJson;
  return std::nullopt;
}

std::string periodListing(const std::vector<PeriodFigures>& rows, ListingFormat format) {
  static const std::vector<Column> kColumns = {
      {"Period", "period", false},      {"Callers", "callers", true},
      {"New users", "new_users", true}, {"Uploads", "uploads", true},
      {"Downloads", "downloads", true}, {"Messages", "messages", true},
      {"Time-outs", "time_outs", true}, {"Carriers dropped", "carriers_dropped", true},
      {"Doors", "doors", true},         {"Pages", "pages", true},
  };
  std::vector<Row> cells;
  for (const PeriodFigures& f : rows) {
    Row row = {f.period};
    // The order here must follow kColumns, since nothing but position ties a figure to its
    // heading.
    for (const int64_t n : {f.callers, f.newUsers, f.uploads, f.downloads, f.messages, f.timeOuts,
                            f.droppedCarriers, f.doors, f.pages})
      row.push_back(std::to_string(n));
    cells.push_back(std::move(row));
  }
  return listing(kColumns, cells, format);
}

std::string topListing(const std::vector<TopRow>& rows, TopList list, ListingFormat format) {
  const std::string_view counted = countedIn(list);
  // The columns hold views, so this string has to outlive them. It is the heading in lower case,
  // "Calls" becoming "calls".
  std::string countKey(counted);
  std::transform(countKey.begin(), countKey.end(), countKey.begin(), [](char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  const std::vector<Column> columns = {
      {"Rank", "rank", true},
      {counted, countKey, true},
      {list == TopList::kFiles ? "File" : "Name", list == TopList::kFiles ? "file" : "name", false},
  };
  std::vector<Row> cells;
  // The rank is the position in rows, so the order handed in decides it, and equal counts still
  // get different ranks.
  for (size_t i = 0; i < rows.size(); ++i)
    cells.push_back(
        {std::to_string(i + 1), std::to_string(rows[i].count), shownName(rows[i].name)});
  return listing(columns, cells, format);
}

}  // namespace kestrel
