// printf-style formatting into a string, locale-free, for every text but
// a bulletin's (console messages, logs, state files, kesview's page).
// Bulletin text has a formatter of its own that takes any byte
// (bulletins/bulletin_fields.h).
#ifndef KESTREL_TEXT_TEXT_FORMAT_H_
#define KESTREL_TEXT_TEXT_FORMAT_H_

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
