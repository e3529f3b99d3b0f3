// Text put into a web page: every character that HTML gives a meaning
// ("&", "<", ">", '"') written as its character reference, so that no
// text of a bulletin, a caller or a log can become markup.
#ifndef KESTREL_RENDER_HTML_TEXT_H_
#define KESTREL_RENDER_HTML_TEXT_H_

#include <string>
#include <string_view>

namespace kestrel {

void appendHtmlEscaped(std::string_view text, std::string& out);
std::string htmlEscaped(std::string_view text);

}  // namespace kestrel

#endif
