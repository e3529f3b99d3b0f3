// How a text file of the suite ends its lines on disk: every "\n" of the
// text is written as CR LF, whatever stands before it.
#ifndef KESTREL_TEXT_LINE_ENDS_H_
#define KESTREL_TEXT_LINE_ENDS_H_

#include <string>
#include <string_view>

namespace kestrel {

// Appends text to out with each "\n" written as "\r\n".
inline void appendWithCrLf(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      out.append(text);
      return;
    }
    out.append(text.data(), lf);
    out.append("\r\n", 2);
    text.remove_prefix(lf + 1);
  }
}

}  // namespace kestrel

#endif
