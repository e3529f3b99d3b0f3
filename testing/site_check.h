// Checks of a static web site as it lies in one directory: every page
// through an HTML validator (tidy -errors) and an HTML5 parser in strict
// mode (python3-html5lib), and every local link and source resolving to
// a file of the site.
#ifndef KESTREL_TESTING_SITE_CHECK_H_
#define KESTREL_TESTING_SITE_CHECK_H_

#include <string>
#include <vector>

namespace kestrel::testing {

// The .html files of the site directory, in byte order.
std::vector<std::string> sitePages(const std::string& site);

bool haveTidy();
// What tidy -errors says of the page; empty when it finds no error.
std::string tidyErrors(const std::string& page);

bool haveHtml5lib();
// The first parse error of html5lib in strict mode; empty when none.
std::string html5libError(const std::string& page);

// Every href="..." and src="..." of the site's pages and url(...) of its
// style sheets that is not a whole URL (with a scheme) nor a fragment
// alone, and does not name a file of the site; as "page: link".
std::vector<std::string> brokenLinks(const std::string& site);

}  // namespace kestrel::testing

#endif
