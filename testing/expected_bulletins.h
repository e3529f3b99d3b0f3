// Expected bulletin files for the tests of the bulletin texts, kept in
// bulletins/testdata/ byte for byte as a caller receives them: code page
// 437, CR LF line ends, the ANSI forms with their escape sequences (view
// one with kesview). They are written apart from the texts' literals, so
// a literal that changes shows as a difference here.
#ifndef KESTREL_TESTING_EXPECTED_BULLETINS_H_
#define KESTREL_TESTING_EXPECTED_BULLETINS_H_

#include <string>

#include "testing/test_support.h"

namespace kestrel {

inline std::string expectedBulletin(const std::string& name) {
  return testing::readFile(std::string(KESTREL_SOURCE_DIR) + "/bulletins/testdata/" + name);
}

}  // namespace kestrel

#endif
