// site.css, the one style sheet of every page: the site's own rules and
// the bulletin screen's (render/html_screen.h), so that a bulletin looks
// on the site as kesview --html draws it.
#ifndef KESTREL_KESWEB_SITE_STYLE_H_
#define KESTREL_KESWEB_SITE_STYLE_H_

#include <string>

namespace kestrel {

std::string siteStyleSheet();

}  // namespace kestrel

#endif
