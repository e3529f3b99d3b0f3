/*
 * Builds the top lists' file names from numbers alone.
 */
#include "kesweb/site_names.h"

#include "text/text_format.h"

namespace kestrel {

std::string topPageName(int year, int month) {
  // Year 0 is tested first, so the month is then ignored.
  if (year == 0) return "top-all.html";
  if (month == 0) return formatText("top-%04d.html", year);
  return formatText("top-%04d-%02d.html", year, month);
}

}  // namespace kestrel
