/*
 * Builds the names a generated board shows, either from an index or from random draws. Download
 * names and paths come from the index alone, by remainder and division over small tables, and need
 * no random source. Users, places, descriptions and doors are table entries picked through any(),
 * and each pick advances the BoardRandom passed in. Changing the length or order of a table
 * therefore changes what a given index or seed yields.
 */
#include "tools/kesgen/board_names.h"

#include <array>
#include <string_view>

#include "text/text_format.h"

namespace kestrel::bench {
namespace {

// Three letters each, all different: a name is a stem followed by digits
// only, so stem and number can be told apart and no two indices collide.
constexpr std::array<std::string_view, 60> kStems = {
    "DOO", "QWK", "PKZ", "ARJ", "LHA", "TEL", "MOD", "GIF", "VGA", "SND", "WIN", "DSK",
    "BBS", "NET", "MSG", "CHS", "GOL", "TRK", "SIM", "WAR", "SPC", "ADV", "RPG", "PUZ",
    "CAD", "FNT", "TXT", "DOC", "EDT", "CLK", "ANT", "VIR", "SCN", "MEM", "CPU", "HDD",
    "FAX", "ZIP", "UTL", "DRV", "CDR", "MAP", "ART", "PIC", "MUS", "MID", "WAV", "KEY",
    "TAX", "BUD", "CAL", "DIC", "BIB", "STR", "BAS", "PAS", "ASM", "LIB", "KIT", "HLP"};
// ZIP fills two of the six slots, so it comes up twice as often as each of the others.
constexpr std::array<std::string_view, 6> kExtensions = {"ZIP", "ZIP", "ARJ", "LZH", "EXE", "TXT"};
constexpr std::array<std::string_view, 6> kDirectories = {"GAMES", "UTILS",   "GRAPHICS",
                                                          "COMM",  "WINDOWS", "TEXT"};

constexpr std::array<std::string_view, 32> kFirstNames = {
    "JOHN",  "MARY",     "ROBERT",  "LINDA", "JAMES",  "SUSAN", "MICHAEL", "KAREN",
    "DAVID", "LISA",     "RICHARD", "NANCY", "THOMAS", "BETTY", "CHARLES", "SANDRA",
    "PAUL",  "DONNA",    "MARK",    "CAROL", "STEVEN", "RUTH",  "KEVIN",   "SHARON",
    "BRIAN", "MICHELLE", "GEORGE",  "LAURA", "EDWARD", "SARAH", "RONALD",  "DEBORAH"};
constexpr std::array<std::string_view, 32> kLastNames = {
    "SMITH",  "JOHNSON",  "WILLIAMS", "BROWN",  "JONES",    "MILLER", "DAVIS",   "GARCIA",
    "WILSON", "ANDERSON", "TAYLOR",   "THOMAS", "MOORE",    "MARTIN", "JACKSON", "WHITE",
    "HARRIS", "THOMPSON", "CLARK",    "LEWIS",  "ROBINSON", "WALKER", "YOUNG",   "ALLEN",
    "KING",   "WRIGHT",   "SCOTT",    "HILL",   "GREEN",    "ADAMS",  "NELSON",  "MACDONALD-BAKER"};
constexpr std::array<std::string_view, 16> kPlaces = {
    "SPRINGFIELD, IL", "PORTLAND, OR", "AUSTIN, TX",      "COLUMBUS, OH",
    "MADISON, WI",     "ALBANY, NY",   "BOISE, ID",       "RALEIGH, NC",
    "TOPEKA, KS",      "DOVER, DE",    "SALEM, MA",       "FRESNO, CA",
    "TULSA, OK",       "EL PASO, TX",  "BATON ROUGE, LA", "NORTH LITTLE ROCK, ARKANSAS"};
constexpr std::array<std::string_view, 12> kDescriptionWords = {
    "Space shooter", "VGA",  "shareware",     "Sound Blaster", "registered", "new version",
    "BBS utility",   "fast", "386 or better", "with source",   "fixes bugs", "Windows 3.1"};
constexpr std::array<std::string_view, 8> kDoors = {"TRADEWARS", "LORD",     "USURPER",  "BRE",
                                                    "GLOBALWAR", "FILEPACK", "BLUEWAVE", "OOII"};

// N is taken from the array type, so the bound follows a table that grows. Each call costs one
// draw, and the view returned points at a string literal, so it stays valid.
template <size_t N>
std::string_view any(const std::array<std::string_view, N>& list, BoardRandom& random) {
  return list[random.below(N)];
}

}  // namespace

// The remainder picks the stem and the quotient is the number, so no two indices share both. Index
// 125 gives stem 5 (TEL), number 2 and extension slot 17 % 6 = 5, hence TEL2.TXT. Below 60 *
// 100,000 the number has at most five digits, which fit beside the stem in eight characters;
// another stem count moves that limit.
std::string downloadFileName(uint32_t index) {
  const uint32_t stems = static_cast<uint32_t>(kStems.size());
  const std::string_view extension = kExtensions[(index / 7) % kExtensions.size()];
  return formatText("%s%u.%s", std::string(kStems[index % stems]).c_str(), index / stems,
                    std::string(extension).c_str());
}

std::string downloadFilePath(uint32_t index) {
  // Index 125 gives 41 % 6 = 5, so TEL2.TXT is found in TEXT.
  const std::string_view directory = kDirectories[(index / 3) % kDirectories.size()];
  return "C:\\FILES\\" + std::string(directory) + "\\" + downloadFileName(index);
}

// The remainder keeps UP and its digits within eight characters, so serials 1,000,000 apart share
// a name. The digit in third place sets it apart from the three-letter stems.
std::string uploadFileName(uint64_t serial) {
  return formatText("UP%llu.ZIP", static_cast<unsigned long long>(serial % 1000000));
}

std::string userName(BoardRandom& random) {
  std::string name(any(kFirstNames, random));
  if (random.chance(300)) name += std::string(" ") + static_cast<char>('A' + random.below(26));
  return name + " " + std::string(any(kLastNames, random));
}

std::string placeName(BoardRandom& random) { return std::string(any(kPlaces, random)); }

std::string phoneNumber(BoardRandom& random) {
  return formatText("%03u-%03u-%04u", static_cast<unsigned>(200 + random.below(800)),
                    static_cast<unsigned>(200 + random.below(800)),
                    static_cast<unsigned>(random.below(10000)));
}

std::string fileDescription(BoardRandom& random) {
  std::string text(any(kDescriptionWords, random));
  // One to four phrases in all; they are drawn independently, so a phrase can repeat.
  const uint64_t more = random.below(4);
  for (uint64_t i = 0; i < more; ++i) text += ", " + std::string(any(kDescriptionWords, random));
  return text;
}

std::string doorName(BoardRandom& random) { return std::string(any(kDoors, random)); }

}  // namespace kestrel::bench
