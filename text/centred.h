// Centring a text in a field of blanks, the odd blank going to the left:
// the BBS name in 25 columns, the net-mail date in 42, the last-callers
// title in 45.
#ifndef KESTREL_TEXT_CENTRED_H_
#define KESTREL_TEXT_CENTRED_H_

#include <string>
#include <string_view>

namespace kestrel {

// spare = width - length; right = spare / 2 blanks, left = the rest.
// A text wider than width comes back unchanged.
std::string centreText(std::string_view text, size_t width);

}  // namespace kestrel

#endif
