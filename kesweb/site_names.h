// The file names of the board's web site, all in one flat directory. They
// are fixed here or made from numbers (a year, a month); no text of the
// configuration, of a caller or of a log ever becomes a name or a link.
#ifndef KESTREL_KESWEB_SITE_NAMES_H_
#define KESTREL_KESWEB_SITE_NAMES_H_

#include <string>

namespace kestrel {

inline constexpr const char* kIndexPage = "index.html";
inline constexpr const char* kStyleSheetFile = "site.css";

// The top lists of one month, one year (month 0) or all time (year 0):
// "top-2027-03.html", "top-2027.html", "top-all.html".
std::string topPageName(int year, int month);

}  // namespace kestrel

#endif
