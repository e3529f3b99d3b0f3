// The names that fill a generated board: downloadable file names with
// their DOS directories, users, places and phone numbers. File names are
// a function of their index alone, so that any two data sets made with
// the same count name the same files.
#ifndef KESTREL_TOOLS_KESGEN_BOARD_NAMES_H_
#define KESTREL_TOOLS_KESGEN_BOARD_NAMES_H_

#include <cstdint>
#include <string>

#include "tools/kesgen/board_random.h"

namespace kestrel::bench {

// A DOS file name of at most 8 + 3 characters, different for every index
// below 6,000,000 ("DOO17.ZIP", "QWK2041.ARJ").
std::string downloadFileName(uint32_t index);
// The DOS path the host writes for that file ("C:\FILES\GAMES\DOO17.ZIP").
std::string downloadFilePath(uint32_t index);
// A file name for an upload, distinct from every download name.
std::string uploadFileName(uint64_t serial);

std::string userName(BoardRandom& random);         // "MARY K JOHNSON"
std::string placeName(BoardRandom& random);        // "SPRINGFIELD, IL"
std::string phoneNumber(BoardRandom& random);      // "555-123-4567"
std::string fileDescription(BoardRandom& random);  // "Space shooter, VGA, shareware"
std::string doorName(BoardRandom& random);         // "TRADEWARS"

}  // namespace kestrel::bench

#endif
