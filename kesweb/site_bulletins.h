// The bulletins that the site shows, each on a page of its own, with the
// configuration lines of its two forms.
#ifndef KESTREL_KESWEB_SITE_BULLETINS_H_
#define KESTREL_KESWEB_SITE_BULLETINS_H_

#include "board/config.h"

namespace kestrel {

struct SiteBulletin {
  const char* page;   // the page's file name in the site
  const char* title;  // the page's heading and the index's link text
  ConfigLine ansi;
  ConfigLine plain;
  // The bulletin lists callers by name: left out with --no-caller-names.
  bool namesCallers;
};

inline constexpr SiteBulletin kSiteBulletins[] = {
    {"uploads.html", "Uploads", ConfigLine::kUploadsAnsi, ConfigLine::kUploadsPlain, true},
    {"statistics.html", "Statistics", ConfigLine::kStatisticsAnsi, ConfigLine::kStatisticsPlain,
     false},
    {"downloads.html", "Downloads", ConfigLine::kDownloadsAnsi, ConfigLine::kDownloadsPlain, false},
    {"netmail.html", "Net-mail", ConfigLine::kNetMailAnsi, ConfigLine::kNetMailPlain, false},
    {"new-users.html", "New users of the month", ConfigLine::kNewUsersAnsi,
     ConfigLine::kNewUsersPlain, true},
    {"last-callers.html", "Last ten callers", ConfigLine::kLastCallersAnsi,
     ConfigLine::kLastCallersPlain, true},
};

}  // namespace kestrel

#endif
