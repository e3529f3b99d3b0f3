// The rows of keshist's listings as text: an aligned table for people,
// CSV (RFC 4180) and JSON (an array of objects) for programs. Names from
// the log are code page 437 with their control bytes shown as blanks, as
// on the screen, and are written in UTF-8 in every format.
#ifndef KESTREL_KESHIST_LISTING_H_
#define KESTREL_KESHIST_LISTING_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_reader.h"

namespace kestrel {

enum class ListingFormat { kTable, kCsv, kJson };

// "table", "csv" or "json"; none for anything else.
std::optional<ListingFormat> listingFormatNamed(std::string_view name);

// One row a period: its name and its figures.
std::string periodListing(const std::vector<PeriodFigures>& rows, ListingFormat format);

// One row a place: rank, count, name. list says what is counted.
std::string topListing(const std::vector<TopRow>& rows, TopList list, ListingFormat format);

}  // namespace kestrel

#endif
