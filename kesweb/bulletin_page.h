// The page of one bulletin: its ANSI form drawn as the host's callers see
// it (render/'s HtmlScreen, as kesview --html draws it), and its plain form
// beside it as text. What the page cannot show, it names: a form switched
// off with NONE, or one that could not be read. Paths never appear.
#ifndef KESTREL_KESWEB_BULLETIN_PAGE_H_
#define KESTREL_KESWEB_BULLETIN_PAGE_H_

#include <string>
#include <string_view>

#include "board/config.h"
#include "kesweb/site_bulletins.h"
#include "render/row_sink.h"

namespace kestrel {

// What the index says beside the link; empty when both forms were shown.
struct BulletinShown {
  std::string note;
};

BulletinShown writeBulletinPage(const TextOut& out, const SiteBulletin& bulletin,
                                const Configuration& configuration, std::string_view boardHtml);

}  // namespace kestrel

#endif
