// printf-style formatting into a string, locale-free: the one place where
// the bulletins' "%-5d", "% 12s" and "%13d" conversions are made.
#ifndef KESTREL_COMMON_TEXT_FORMAT_H_
#define KESTREL_COMMON_TEXT_FORMAT_H_

#include <string>

namespace kestrel {

// The blank flag of a "% 12s" conversion has no effect on a text, and the
// compiler rejects it: write "%12s", which gives the same bytes.
//
// Formats as snprintf does, with no limit on the result's length. Text
// arguments are passed as const char*; they may hold any byte but zero.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kestrel

#endif
