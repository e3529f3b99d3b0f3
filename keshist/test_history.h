// The small board history that keshist's tests list: three runs over a
// year's, a month's and a week's end, with names that need care in every
// format (a code page 437 letter, a comma and quotes, an escape byte).
#ifndef KESTREL_KESHIST_TEST_HISTORY_H_
#define KESTREL_KESHIST_TEST_HISTORY_H_

#include <string>

namespace kestrel {

// Writes the history into the file at path (which must not exist).
void writeTestHistory(const std::string& path);

}  // namespace kestrel

#endif
