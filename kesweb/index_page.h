// index.html: the board's name, the time of its last complete run, the
// figures of tonight, this week and this month, and a link to every page
// of the site with a word on what a page lacks.
#ifndef KESTREL_KESWEB_INDEX_PAGE_H_
#define KESTREL_KESWEB_INDEX_PAGE_H_

#include <string>
#include <vector>

#include "kesweb/history_pages.h"
#include "kesweb/history_source.h"
#include "kesweb/site_bulletins.h"
#include "render/row_sink.h"

namespace kestrel {

struct IndexBulletin {
  const SiteBulletin* bulletin;
  bool published;    // false: left out for the caller names it shows
  std::string note;  // what its page lacks; empty when it shows both forms
};

struct IndexContent {
  std::string lastRun;  // when the last complete run ended, or empty
  std::vector<IndexBulletin> bulletins;
};

void writeIndexPage(const TextOut& out, HistorySource* history, const HistoryPageSetting& setting,
                    const IndexContent& content);

}  // namespace kestrel

#endif
