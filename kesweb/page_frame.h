// What every page of the site shares: the head with the one style sheet,
// the board's name at the top, the links to every kind of page, and the
// foot. Pages write their own body between writePageHead and
// writePageTail.
#ifndef KESTREL_KESWEB_PAGE_FRAME_H_
#define KESTREL_KESWEB_PAGE_FRAME_H_

#include <string>
#include <string_view>

#include "render/row_sink.h"

namespace kestrel {

// title: a text of kesweb's own, or one made with webText; boardHtml:
// the BBS name as webText makes it.
void writePageHead(const TextOut& out, std::string_view title, std::string_view boardHtml);
void writePageTail(const TextOut& out);

// A paragraph that tells what a page lacks and why.
std::string missingNote(std::string_view text);

}  // namespace kestrel

#endif
